// The text page and its plane of wide cells; the page starts blank in the plain attribute.
#include "platform/page.h"

unsigned char text_page[page_bytes];
unsigned char* vid_mem = text_page;
char32_t vid_wide[page_bytes / 2];

namespace {
struct page_init {
    page_init() {
        for (int i = 0; i < page_bytes; i += 2) {
            text_page[i] = ' ';
            text_page[i + 1] = 7;
        }
    }
} init_page;
}  // namespace
