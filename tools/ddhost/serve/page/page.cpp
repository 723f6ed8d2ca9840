/*
 * Keeps one table of paths, content types and built-in texts, made on the first call and shared
 * afterwards; "/" and "/index.html" give the same page.
 */
#include "tools/ddhost/serve/page/page.h"

#include "tools/ddhost/serve/page/page_files.h"

namespace dd::ddhost::serve {

const std::vector<PageFile>& PageFiles() {
    static const std::vector<PageFile> files{
        {"/", "text/html; charset=utf-8", kPageHtml},
        {"/index.html", "text/html; charset=utf-8", kPageHtml},
        {"/style.css", "text/css; charset=utf-8", kPageStyle},
        {"/app.js", "text/javascript; charset=utf-8", kPageScript},
    };
    return files;
}

}  // namespace dd::ddhost::serve
