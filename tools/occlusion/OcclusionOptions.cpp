/*
 * Turns the command line of the two occlusion programs into an OcclusionOptions. Describe
 * registers the options both share, then those of the one program, and binds them to members, so
 * parsing fills the object directly and an option left out keeps the member's earlier value. Parse
 * and GetUsage both go through Describe, which keeps the help text in step with what is accepted.
 * Parse then adds the one rule Describe does not express: a document or a model must be named.
 */
#include "tools/occlusion/OcclusionOptions.h"

#include "tools/cli/CommandLine.h"

namespace Qx::Occlusion {
namespace {

// The occlusion targets need a few pixels; the window's sides are 16-bit.
constexpr long kSmallestSide = 8;
constexpr long kLargestSide = 8192;
// Nine digits, so an accepted count fits a 32-bit integer, signed or not.
constexpr long kMostCount = 999999999;
// Each pattern past 0 costs the generator 4096 more draws as it is made.
constexpr long kMostPattern = 1000;

const char* GetName(OcclusionOptions::Program program) {
    return program == OcclusionOptions::Program::Reference ? "qx_ao_reference" : "qx_ao_quality";
}

}  // namespace

void OcclusionOptions::Describe(CLI::App& app, Program program) {
    using namespace CommandLine;
    // These defaults reach only options added afterwards, so this has to come before the first
    // add_option. A repeated option then takes its last value instead of being an error: --pose a
    // --pose b renders b.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The pointer is kept so that --model can exclude this option. Neither of the two is marked
    // required, since either will do; Parse checks that one was given.
    CLI::Option* document =
        app.add_option("--document", mDocument, "the resource document")->type_name("PATH")->check(NonEmpty());
    app.add_option("--model", mModel, "a model file, on the stage qx_view shows it on (instead of --document)")
        ->type_name("FILE")
        ->check(NonEmpty())
        ->excludes(document);
    app.add_option("--poses", mPoses, "the file of camera poses")
        ->type_name("FILE")
        ->required()
        ->check(NonEmpty());
    app.add_option("--pose", mPose, "the pose to render")->type_name("NAME")->required()->check(NonEmpty());
    app.add_option("--resources", mResources, "working folder while the document is read")
        ->type_name("DIR")
        ->check(NonEmpty());
    const char* sizeText = program == Program::Reference
                               ? "window size, 8 to 8192 each (default 1024x768)"
                               : "window size; must be the reference's (default 1024x768)";
    // The check runs on the text before the function does, so ReadSize gets only text that Size
    // accepted.
    app.add_option_function<std::string>(
           "--size", [this](const std::string& text) { mSize = ReadSize(text); }, sizeText)
        ->type_name("WxH")
        ->check(Size(kSmallestSide, kLargestSide));
    if (program == Program::Reference) {
        app.description("Traces the ground truth of the ambient occlusion at one pose of a document or model.");
        app.add_option("--samples", mSamples, "rays per pixel (default 512)")
            ->type_name("N")
            ->check(WholeNumber(1, kMostCount));
        app.add_option("--threads", mThreads, "tracing threads (default 0: every core)")
            ->type_name("N")
            ->check(WholeNumber(0, 4096));
        app.add_option("--output", mOutput, "the reference as a 16-bit grey PNG")
            ->type_name("PATH")
            ->check(NonEmpty());
        app.add_option("--raw", mRaw, "the reference as raw floats, for qx_ao_quality")
            ->type_name("PATH")
            ->check(NonEmpty());
        // Leaving here keeps the options below unknown to the reference program, just as the
        // quality program does not know --samples, --threads, --output and --raw.
        return;
    }
    app.description("Compares the engine's ambient occlusion at one pose with a traced reference.");
    // Names the fields of the Row lines in the order the program prints them, so the two have to
    // change together.
    app.footer(
        "Prints per method: Row: pose method SSIM MSE MSE/baseline band/interior open-floor ms "
        "spread-ms");
    app.add_option("--reference", mReference, "the raw reference qx_ao_reference wrote")
        ->type_name("RAW")
        ->required()
        ->check(NonEmpty());
    app.add_option("--timing-runs", mTimingRuns, "timed runs of each method's passes (default 5)")
        ->type_name("N")
        ->check(WholeNumber(1, kMostCount));
    app.add_option("--pattern", mPattern,
                   "the random-offset texture's pattern, 0 the engine's (default); another "
                   "shows how much a figure owes to the particular texture")
        ->type_name("N")
        ->check(WholeNumber(0, kMostPattern));
    app.add_option("--picture", mPicture,
                   "reference | low | high | high-orig | horizon | baseline over their error maps")
        ->type_name("PATH")
        ->check(NonEmpty());
}

bool OcclusionOptions::Parse(Program program, const std::vector<std::string>& arguments,
                             std::string& error) {
    CLI::App app("", GetName(program));
    Describe(app, program);
    if (!CommandLine::Parse(app, arguments, mHelp, error)) return false;
    // A request for help passes without a document or model; the caller has to look at mHelp
    // before it uses the other options.
    if (mHelp || !mDocument.empty() || !mModel.empty()) return true;
    error = "--document or --model is required";
    return false;
}

std::string OcclusionOptions::GetUsage(Program program) {
    CLI::App app("", GetName(program));
    // Describe needs an object whose members it can bind; nothing is parsed into this one, and
    // only the help text is taken.
    OcclusionOptions unused;
    unused.Describe(app, program);
    return app.help();
}

}  // namespace Qx::Occlusion
