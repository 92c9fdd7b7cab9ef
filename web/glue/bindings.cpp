// What the page's worker calls: the session and the list files, bound with embind.
#include "util/error_report.h"
#include "web/glue/list_files.h"
#include "web/glue/page_session.h"

#include <emscripten/bind.h>

// embind registers these names when the module starts. The strings are what JavaScript calls, so
// renaming a C++ method is harmless while changing a string breaks the page. The methods of one
// PageSession share its picture, lists, run and document, so they depend on the calls made before
// them. JavaScript owns each session it constructs and must call delete() on it to free the C++
// memory.
EMSCRIPTEN_BINDINGS(tilvrane) {
    using namespace emscripten;
    using web::PageSession;
    class_<PageSession>("PageSession")
        .constructor<>()
        .function("loadPicture", &PageSession::loadPicture)
        .function("width", &PageSession::width)
        .function("height", &PageSession::height)
        .function("pixelView", &PageSession::pixelView)
        .function("neighbourhood", &PageSession::neighbourhood)
        .function("setLists", &PageSession::setLists)
        .function("colorReport", &PageSession::colorReport)
        .function("unmatchedMask", &PageSession::unmatchedMask)
        .function("releaseMask", &PageSession::releaseMask)
        .function("beginRun", &PageSession::beginRun)
        .function("indexRows", &PageSession::indexRows)
        .function("finishRun", &PageSession::finishRun)
        .function("cancelRun", &PageSession::cancelRun)
        .function("lineCount", &PageSession::lineCount)
        .function("lines", &PageSession::lines)
        .function("beginSave", &PageSession::beginSave)
        .function("nextPiece", &PageSession::nextPiece)
        .function("savedRows", &PageSession::savedRows)
        .function("clearDocument", &PageSession::clearDocument);
    // Free functions, called on the module itself, so they work without a session.
    function("splitListFile", &web::SplitListFile);
    function("joinListFile", &web::JoinListFile);
    function("defaultLists", &web::DefaultLists);
    function("listsFromPaletteFile", &web::ListsFromPaletteFile);
    function("paletteFileOfLists", &web::PaletteFileOfLists);
    function("errorReportText", &util::ErrorReportText);
}
