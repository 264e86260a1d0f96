// Batches for a software rasteriser (see raster_batches.h).
#include "render/raster_batches.h"

#define GL_GLEXT_PROTOTYPES 1  // the sync-object calls
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <unordered_map>

#include "render/display.h"

// The rasteriser's threads share a batch out by screen tiles, and a batch
// of consecutive faces of a large part covers only the few tiles of its
// patch of the picture, so a small batch keeps most threads idle while the
// part pass waits for it: at 65,536 vertices a frame of the 8M-node grid's
// border made 15 waits, 25 to 40 ms of the frame.  At four times that it
// makes 4, of 1 to 5 ms, the rasteriser's threads working on several
// tiles at once.  The binned data (some 200 bytes a triangle drawn, a
// culled back face none) took the client's peak 15 to 35 MB higher there.
static const long Software_budget = 262144;

long Raster_batch_vertices = -1;  // -1: the renderer not looked at yet

namespace {

long Pending = 0;        // vertices sent since the last batch was closed
bool Fences = false;     // sync objects offered: a batch is waited for one batch later
GLsync Previous = nullptr;  // the fence of the batch closed last

// Sub-lists by the part list that calls them.
std::unordered_map<unsigned int, std::vector<List_chunk>> Chunks;

struct Compiling {
  bool on = false;
  unsigned int list = 0;
  std::vector<List_chunk> chunks;
  long at = 0;  // vertices sent when the current sub-list began
} C;

// The budget, once the current context's renderer is seen: a software
// rasteriser's, else none.
bool batches_on() {
  if (Raster_batch_vertices < 0) {
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    if (!renderer) return false;  // no current context: looked at again next time
    const bool software = strstr(renderer, "llvmpipe") || strstr(renderer, "softpipe") ||
                          strstr(renderer, "Software Rasterizer") || strstr(renderer, "swrast");
    Raster_batch_vertices = software ? Software_budget : 0;
    Fences = gl_version_at_least(3, 2);
  }
  return Raster_batch_vertices > 0;
}

}  // namespace

void raster_batch_take(long vertices) {
  if (!batches_on() || vertices <= 0) return;
  if (Pending > 0 && Pending + vertices > Raster_batch_vertices) {
    // The batch sent goes to the rasteriser; the one before it must be done
    // before more is sent, so that the rasteriser works on one batch while
    // the next is prepared, and no more than two are held.
    if (!Fences) {
      glFinish();
    } else {
      GLsync closed = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      // A fence made under a context since destroyed is none of this one.
      if (Previous && glIsSync(Previous)) {
        glClientWaitSync(Previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(Previous);
      }
      Previous = closed;
      if (!closed) glFinish();
    }
    Pending = 0;
  }
  Pending += vertices;
}

bool list_chunks_begin(unsigned int list, long expected_vertices) {
  if (C.on || !list || !batches_on() || expected_vertices <= Raster_batch_vertices) return false;
  const GLuint first = glGenLists(1);
  if (!first) return false;
  list_chunks_forget(list);
  C.on = true;
  C.list = list;
  C.chunks.assign(1, List_chunk{first, 0});
  C.at = 0;
  glNewList(first, GL_COMPILE);
  return true;
}

bool list_chunks_compiling() { return C.on; }

bool list_chunks_due(long vertices) {
  return C.on && Raster_batch_vertices > 0 && vertices - C.at >= Raster_batch_vertices;
}

void list_chunks_next(long vertices) {
  if (!C.on) return;
  // A name for the next sub-list first: without one the current goes on.
  const GLuint next = glGenLists(1);
  if (!next) return;
  glEndList();
  C.chunks.back().vertices = vertices - C.at;
  C.at = vertices;
  C.chunks.push_back(List_chunk{next, 0});
  glNewList(next, GL_COMPILE);
}

void list_chunks_end(long vertices) {
  if (!C.on) return;
  glEndList();
  C.chunks.back().vertices = vertices > C.at ? vertices - C.at : 0;
  C.on = false;
  glNewList(C.list, GL_COMPILE);
  for (const List_chunk &c : C.chunks) glCallList(c.list);
  glEndList();
  Chunks[C.list] = std::move(C.chunks);
  C.chunks.clear();
}

const std::vector<List_chunk> *list_chunks_of(unsigned int list) {
  auto it = Chunks.find(list);
  return it == Chunks.end() ? nullptr : &it->second;
}

void list_chunks_forget(unsigned int list) {
  auto it = Chunks.find(list);
  if (it == Chunks.end()) return;
  for (const List_chunk &c : it->second) glDeleteLists(c.list, 1);
  Chunks.erase(it);
}
