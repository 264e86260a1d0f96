// Entry point of the client: the start-up sequence, then the event loop,
// which never returns; the run ends through quit_rout or a fatal signal.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "app/app_init.h"
#include "app/ui/interf_start.h"
#include "base/huge_pages.h"
#include "client/conect.h"
#include "client/startup.h"
#include "client/version.h"
#include "state/prefs.h"
#include "ui/event_loop.h"

// The software GL takes a window's colour, depth and stencil buffers, and a
// temporary context's root-window-sized ones, from the heap and clears them
// when it makes a context current; its pixel writes, display lists and
// vertex buffers take more as a model is read and drawn. Where the kernel
// gives huge pages only on request, every 4 KiB of them costs a page fault
// on first touch (about half of start-up's GL time under a hypervisor, and
// some 10,000 faults in the read and first frame of a 1M-node grid). The
// start of the heap is grown once by blocks just under the mmap threshold,
// marked for huge pages and freed again: the heap keeps them (the trim
// threshold is higher), so those buffers are later carved from huge pages.
// Only the pages written become resident.
static void heap_prefer_huge_pages(size_t block_bytes, int blocks) {
  char *block[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int b = 0; b < blocks && b < 4; b++) {
    block[b] = static_cast<char *>(malloc(block_bytes));
    if (block[b]) advise_huge_pages(block[b], block_bytes);
  }
  for (char *p : block) free(p);
}

int main(int argc, char **argv) {
  // The software GL replays a display list into vertex buffers it allocates
  // and frees on every frame; with the default trim rule each free hands the
  // top of the heap back to the kernel and the next frame faults it in again
  // page by page (about two thirds of a frame's time on a large model).
  // Freed heap is kept for reuse instead. Setting the trim rule fixes the
  // mmap threshold as well, so that one is raised to its largest value:
  // blocks of the model's size come from (and go back to) the heap rather
  // than fresh zeroed pages.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  heap_prefer_huge_pages(31 * 1024 * 1024, 3);
  app_init();
  setup_signal_processing();
  fprintf(stderr, "\nThis is Quivane %s %s%s\n", "Client", QUIVANE_VERSION_STRING, "(a)");
  fprintf(stderr, "---- -- ------- ======\n");
  main_set_installation_directory(getenv("QUIVANE7_HOME"));
  general_globals_init();
  main_make_resource_directory();
  connect_prescan_args(argc, argv);
  main_set_connection_defaults();
  interf_init(argc, argv);  // ends the program itself when the interface cannot start
  gen_releasenote_doc();
  fprintf(stderr, "\n<Ready>\n");
  main_event_loop();
}
