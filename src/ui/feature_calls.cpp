/*
 * Holds a hook that stays null until assigned, so callers must test it.
 */
#include "ui/feature_calls.h"

int (*Feature_manage)(int id, int clicks) = nullptr;
