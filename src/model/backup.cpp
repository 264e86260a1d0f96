// The archive restored at start (see backup.h); set from the -ar option.
#include "model/backup.h"

char Bkup_autorestore_name[257];
