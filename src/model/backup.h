// The full backup archive restored at start: its information file name.
#pragma once

extern char Bkup_autorestore_name[257];  // archive information file restored at start (-ar)
