// WebPage -- the page the web view serves: web/index.html with its style and
// script, compiled into the library at build time (cmake/EmbedPage.cmake), so
// that the server reads nothing from disk and the page loads nothing from
// anywhere but the program.
#ifndef TESSAREL_WEB_WEB_PAGE_H
#define TESSAREL_WEB_WEB_PAGE_H

namespace tessarel {

extern const unsigned char* const webPage;  // the page's bytes, UTF-8 HTML
extern const unsigned long webPageSize;     // how many

}  // namespace tessarel

#endif
