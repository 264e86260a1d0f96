// The developer "test:" keywords whose actions reach above the client.
#pragma once

#define TEST_RAMP_ENTRIES 256  // entries of the 1-D test texture

// Puts the actions into the interpreter's rows; called once by app_init.
void test_lines_install();
// The 1-D test texture of "texture_setup": TEST_RAMP_ENTRIES RGB byte
// triples from blue through cyan, green and yellow to red.
void test_texture_ramp(unsigned char *rgb);
