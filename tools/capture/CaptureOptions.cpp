/*
 * Turns the tool's arguments into the fields of a CaptureOptions by declaring each option once to
 * a CLI11 app. Parsing and the help text both go through that single declaration, so they cannot
 * drift apart. Format and range checks sit on the options themselves, while rules that span
 * several options are tested after parsing, when the order of the arguments no longer matters.
 * Values land directly in the object's fields, either through a bound member or through a callback
 * that converts the checked text.
 */
#include "tools/capture/CaptureOptions.h"

#include "tools/cli/CommandLine.h"

namespace Qx {
namespace {

// Uses the same lookup as the --view callback, which ignores the lookup's result and so relies on
// this check having refused unknown names. CLI11 takes an empty string as acceptance and other
// text as the error.
CLI::Validator DebugViewName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            DebugView view = DebugView::Final;
            if (FindDebugView(text.c_str(), view)) return {};
            return "takes the name of a buffer (see --help), not '" + text + "'";
        },
        "");
}

// The --point-lights callback compares with "spheres" alone, so without this check a misspelt word
// would silently mean screen.
CLI::Validator PointLightDrawing() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text == "spheres" || text == "screen") return {};
            return "takes spheres or screen, not '" + text + "'";
        },
        "");
}

}  // namespace

// The bindings and callbacks hold this object's address, so it must outlive its use by the app.
// The document and size options are declared before the options that refer to them.
void CaptureOptions::Describe(CLI::App& app) {
    using namespace CommandLine;
    app.description(
        "Loads a resource document as the demonstration does, renders frames and\n"
        "reports frame times, triangles and device calls per frame.");
    CLI::Option* document = app.add_option("--document", mDocument, "the resource document")
                                ->type_name("PATH")
                                ->check(NonEmpty());
    app.add_option("--model", mModel, "a model file, framed on the viewer's stage as qx_view shows it")
        ->type_name("PATH")
        ->check(NonEmpty())
        ->excludes(document);
    app.add_option("--resources", mResources,
                   "the working folder while it is read (default: the document's folder)")
        ->type_name("DIR")
        ->check(NonEmpty());
    app.add_option("--frames", mFrames, "frames to render, 1 to 100000 (default 10)")
        ->type_name("N")
        ->check(WholeNumber(1, kMaxFrames));
    // The range reaches 99999 whatever --frames says, because the two may come in either order;
    // Parse compares them afterwards.
    app.add_option("--untimed", mUntimedFrames,
                   "the first N frames are rendered but left out of the frame and pass times\n"
                   "(default 0; fewer than --frames)")
        ->type_name("N")
        ->check(WholeNumber(0, kMaxFrames - 1));
    CLI::Option* size =
        app.add_option_function<std::string>(
               "--size", [this](const std::string& text) { mSize = ReadSize(text); },
               "window client size, 1 to 8192 each (default: the document's)")
            ->type_name("WxH")
            ->check(Size(1, kMaxSide));
    // Needs --size because the run resizes to mSize halfway, and a (0, 0) there would leave the
    // window at the starting size.
    app.add_option_function<std::string>(
           "--start-size", [this](const std::string& text) { mStartSize = ReadSize(text); },
           "the size of the first half of the frames")
        ->type_name("WxH")
        ->check(Size(1, kMaxSide))
        ->needs(size);
    // The check runs before the callback, so std::stoi and the cast see just 0, 1 or 2.
    app.add_option_function<std::string>(
           "--mode", [this](const std::string& text) { mMode = TestApp::Mode(std::stoi(text)); },
           "ambient-occlusion mode (default 2, as the demonstration starts)")
        ->type_name("0|1|2")
        ->check(WholeNumber(0, 2));
    app.add_option_function<std::string>(
           "--view", [this](const std::string& text) { FindDebugView(text.c_str(), mView); },
           "in modes 1 and 2, show a buffer instead of the picture: normals, linear-depth,\n"
           "material-diffuse, material-specular, raw-occlusion, occlusion, light-diffuse,\n"
           "light-specular, stencil (default: final)")
        ->type_name("NAME")
        ->check(DebugViewName());
    // The {false} makes the flag store false when given, turning off a field that starts true.
    app.add_flag("--no-reload{false}", mLiveReload,
                 "do not apply files saved while the frames render (a long capture or a\n"
                 "measurement that must not change under an editor)");
    // The timer is started with the larger of 3 and --untimed: --untimed 5 gives 5, --untimed 1
    // still gives 3.
    app.add_flag("--pass-times", mPassTimes,
                 "report each pass's median GPU time (the first 3 frames left out)");
    app.add_option_function<std::string>(
           "--point-lights", [this](const std::string& text) { mLightVolumes = text == "spheres"; },
           "draw point lights as spheres (default) or over the screen")
        ->type_name("spheres|screen")
        ->check(PointLightDrawing());
    app.add_option("--directional-batch", mDirectionalBatch,
                   "directional lights per full-screen pass, 1 to 8 (default 8)")
        ->type_name("N")
        ->check(WholeNumber(1, 8));
    app.add_option("--output", mOutput, "write the last frame as an RGB PNG")
        ->type_name("PATH")
        ->check(NonEmpty());
    app.add_option("--record", mRecord, "write the GL_RENDERER and GL_VERSION lines to a text file")
        ->type_name("PATH")
        ->check(NonEmpty());
    app.add_option_function<std::string>(
           "--mouse",
           [this](const std::string& text) {
               mMouse = ReadPosition(text);
               // A separate flag is needed because 0,0 is a valid position.
               mMoveMouse = true;
           },
           "move the mouse there at the second frame (hover, tooltips)")
        ->type_name("X,Y")
        ->check(Position(0, kMaxSide));
    CLI::Option* orbit = app.add_option("--orbit", mOrbitDegrees,
                   "turn the camera about its pivot by DEGREES before every frame, -10 to 10 (default 0: still)")
        ->type_name("DEGREES")
        ->check(CLI::Range(-10.0f, 10.0f));
    app.add_option("--orbit-frames", mOrbitFrames,
                   "with --orbit, turn before the first N frames only and hold the camera still after "
                   "them (default 0: every frame)")
        ->type_name("N")
        ->check(CLI::Range(0u, 100000u))
        ->needs(orbit);
}

std::string CaptureOptions::GetUsage() {
    CLI::App app("", "qx_capture");
    // Describe needs an object to bind to; nothing is parsed into this one.
    CaptureOptions unused;
    unused.Describe(app);
    return app.help();
}

bool CaptureOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
    CLI::App app("", "qx_capture");
    // As before CLI11: an option given twice keeps its last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    Describe(app);
    if (!CommandLine::Parse(app, arguments, mHelp, error)) return false;
    // Help returns before the checks below, so --help works without a document.
    if (mHelp) return true;
    if (mDocument.empty() && mModel.empty()) {
        error = "--document is required (or --model)";
        return false;
    }
    // With the default 10 frames, --untimed 9 leaves one timed frame and --untimed 10 is refused.
    if (mUntimedFrames >= mFrames) {
        error = "--untimed: leaves no frame to time: " + std::to_string(mUntimedFrames) +
                " untimed of " + std::to_string(mFrames);
        return false;
    }
    return true;
}

}  // namespace Qx
