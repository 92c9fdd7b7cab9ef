// What the page's worker calls: the session and the list files, bound with embind, each call
// answering a failure as {failed: text}.
#include "image/rgb_text.h"
#include "lists/name_list.h"
#include "util/error_report.h"
#include "web/glue/guarded_call.h"
#include "web/glue/list_files.h"
#include "web/glue/page_session.h"

#include <emscripten/bind.h>

// Guarded turns a member pointer into a plain function that takes the session as its first
// argument, a form embind binds as a method. The quoted names are what JavaScript calls, so
// renaming a C++ method leaves the page's calls working as long as the string stays.
EMSCRIPTEN_BINDINGS(tilvrane) {
    using namespace emscripten;
    using web::Guarded;
    using web::PageSession;
    // The order of calls matters for a run: beginRun, then indexRows until it returns the row
    // total that beginRun gave, then finishRun. Saving follows as beginSave and then nextPiece
    // until it answers null.
    class_<PageSession>("PageSession")
        .constructor<>()
        .function("loadPicture", Guarded<&PageSession::loadPicture>())
        .function("openMap", Guarded<&PageSession::openMap>())
        .function("pictureAsPng", Guarded<&PageSession::pictureAsPng>())
        .function("width", Guarded<&PageSession::width>())
        .function("height", Guarded<&PageSession::height>())
        .function("pixelView", Guarded<&PageSession::pixelView>())
        .function("neighbourhood", Guarded<&PageSession::neighbourhood>())
        .function("setLists", Guarded<&PageSession::setLists>())
        .function("setNearest", Guarded<&PageSession::setNearest>())
        .function("colorReport", Guarded<&PageSession::colorReport>())
        .function("unmatchedMask", Guarded<&PageSession::unmatchedMask>())
        .function("releaseMask", Guarded<&PageSession::releaseMask>())
        .function("addFloor", Guarded<&PageSession::addFloor>())
        .function("clearFloors", Guarded<&PageSession::clearFloors>())
        .function("beginRun", Guarded<&PageSession::beginRun>())
        .function("indexRows", Guarded<&PageSession::indexRows>())
        .function("finishRun", Guarded<&PageSession::finishRun>())
        .function("cancelRun", Guarded<&PageSession::cancelRun>())
        .function("lineCount", Guarded<&PageSession::lineCount>())
        .function("tileCount", Guarded<&PageSession::tileCount>())
        .function("lines", Guarded<&PageSession::lines>())
        .function("beginSave", Guarded<&PageSession::beginSave>())
        .function("nextPiece", Guarded<&PageSession::nextPiece>())
        .function("savedRows", Guarded<&PageSession::savedRows>())
        .function("documentRows", Guarded<&PageSession::documentRows>())
        .function("clearDocument", Guarded<&PageSession::clearDocument>());
    // Free functions need no session. Guarded deduces their signature from the pointer, so a
    // function with overloads could not be named here without a cast.
    function("splitListFile", Guarded<&web::SplitListFile>());
    function("joinListFile", Guarded<&web::JoinListFile>());
    function("defaultLists", Guarded<&web::DefaultLists>());
    function("listFileNames", Guarded<&web::ListFileNames>());
    function("importClearsNames", Guarded<&lists::ImportClearsNames>());
    function("colorOfRgbText", Guarded<&image::ColorOfRgbText>());
    // The two palette calls catch std::exception themselves and answer {error}, so a caller checks
    // that field for a bad palette; Guarded covers what is thrown while that answer is being
    // built.
    function("listsFromPaletteFile", Guarded<&web::ListsFromPaletteFile>());
    function("paletteFileOfLists", Guarded<&web::PaletteFileOfLists>());
    function("errorReportText", Guarded<&util::ErrorReportText>());
}
