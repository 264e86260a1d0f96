// A step the part detail editor's Create runs for subset parts before it
// creates: the subset section stores its range text and rebuilds the
// working description (Part_wrking_createdesc).  Set by the subset feature
// at start-up; null: no subset section, and Create refuses.  1, or -1
// after the section's message.
#pragma once

extern int (*Part_subset_create_prepare)(int apply);
