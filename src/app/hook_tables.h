// The registration of the tables of function pointers (hook_tables.cpp).
#pragma once

// Registers each table once; a second call changes nothing.
void hook_tables_install();
