// Asking the kernel for huge pages where it gives them only on request:
// memory filled once and in bulk (model arrays, the GL's window buffers)
// then takes one fault per 2 MiB instead of one per 4 KiB page.
#pragma once

#include <cstddef>

// Advises huge pages for the whole 2 MiB stretches inside [p, p + bytes);
// the partial stretches at either end are left as they are.
void advise_huge_pages(void *p, size_t bytes);

// bytes rounded up to a whole number of huge pages, so that the last,
// partly used stretch of a mapping can be a huge page too.
size_t whole_huge_pages(size_t bytes);

// A block of at least two huge pages' size starting on a huge-page boundary
// with its stretches advised, or a plain malloc'ed one when smaller or when
// that fails; zeroed when asked. Freed with free(); null when no memory.
void *huge_page_block(size_t bytes, bool zeroed);
