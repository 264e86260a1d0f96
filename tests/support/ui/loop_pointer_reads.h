// Counts the pointer reads of the client's mode loops (viewport editing,
// annotation and plotter mode read the pointer through
// Viewport_move_windep.pointer), so that a thread driving the pointer can
// wait until the loop has looked at where it moved it.
#pragma once

namespace qtest {

// Puts the counting reader in front of the real one; remove puts it back.
void loop_pointer_reads_install();
void loop_pointer_reads_remove();
// Reads since the last reset.
int loop_pointer_reads();
void loop_pointer_reads_reset();
// Blocks until the loop has read the pointer n more times, at most 10 s
// (times patience()).
void let_loop_read(int n);

}  // namespace qtest
