// qx_image_compare: compares a rendered picture with its reference and
// checks the scene's probe pixels. Exits 0 when both hold, 1 when either
// fails (writing the picture and a difference picture to the failure folder
// when one is given) and 2 for unusable arguments or unreadable inputs.
// Without a reference only the probes are checked, which is how a new
// reference is vetted before it is kept.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tests/rendering/compare/ImageComparison.h"
#include "tests/rendering/compare/Probes.h"
#include "tests/rendering/compare/RendererRecord.h"

namespace Qx::Test {
namespace {

// The command line, read by CLI11; empty texts stand for options not given.
struct Options {
    std::string mActual;
    std::string mName = "picture";
    std::string mActualRecord;
    std::string mReference;
    std::string mReferenceRecord;
    std::string mProbes;
    std::string mFailures;
    Tolerance mTolerance;

    void Describe(CLI::App& app) {
        app.description(
            "Compares a rendered picture with its reference and checks the scene's probe pixels.\n"
            "Exits 0 when both hold, 1 when either fails, 2 for unusable arguments or inputs.");
        app.add_option("--actual", mActual, "the rendered picture")->type_name("PNG")->required();
        app.add_option("--name", mName, "the name the failure pictures take (default: picture)");
        app.add_option("--actual-record", mActualRecord, "the renderer record of the picture")
            ->type_name("TXT");
        app.add_option("--reference", mReference, "the reference picture (none: probes only)")
            ->type_name("PNG");
        app.add_option("--reference-record", mReferenceRecord, "the renderer record of the reference")
            ->type_name("TXT");
        app.add_option("--probes", mProbes, "the probe pixels to check")->type_name("FILE");
        app.add_option("--failures", mFailures, "where a failing picture and its difference go")
            ->type_name("DIR");
        app.add_option("--threshold", mTolerance.mThreshold,
                       "a channel difference above this changes a pixel, 0 to 255 (default 24)")
            ->check(CLI::Range(0, 255));
        app.add_option("--max-changed-percent", mTolerance.mMaxChangedPercent,
                       "changed pixels allowed, in percent (default 1)")
            ->check(CLI::NonNegativeNumber);
        app.add_option("--max-mean", mTolerance.mMaxMeanDifference,
                       "largest mean channel difference allowed (default 2)")
            ->check(CLI::NonNegativeNumber);
    }
};

// Whether the reference's device is this one; said in the output either way.
bool IsSameRenderer(const Options& options) {
    RendererRecord actual, reference;
    std::string error;
    if (options.mActualRecord.empty() || options.mReferenceRecord.empty() ||
        !actual.Load(options.mActualRecord, error) || !reference.Load(options.mReferenceRecord, error)) {
        std::printf("No renderer record to compare%s%s: comparing within the tolerance.\n",
                    error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    if (actual == reference) {
        std::printf("Same renderer as the reference (%s, %s): comparing exactly.\n",
                    actual.mRenderer.c_str(), actual.mVersion.c_str());
        return true;
    }
    std::printf("Reference made with %s, %s; this device is %s, %s: comparing within the "
                "tolerance.\n",
                reference.mRenderer.c_str(), reference.mVersion.c_str(), actual.mRenderer.c_str(),
                actual.mVersion.c_str());
    return false;
}

void WriteFailurePictures(const Options& options, const RgbPicture& actual, const RgbPicture* reference,
                          const std::vector<ExcludedArea>& excluded) {
    if (options.mFailures.empty()) return;
    const std::string& folder = options.mFailures;
    const std::string& name = options.mName;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string actualPath = folder + "/" + name + "-actual.png";
    if (actual.Save(actualPath)) std::printf("Picture written to %s\n", actualPath.c_str());
    if (!reference || reference->GetWidth() != actual.GetWidth() ||
        reference->GetHeight() != actual.GetHeight())
        return;
    std::string differencePath = folder + "/" + name + "-diff.png";
    if (ImageComparison::MakeDifferencePicture(actual, *reference, excluded).Save(differencePath))
        std::printf("Difference (x4) written to %s\n", differencePath.c_str());
}

int Fail(const char* message, const std::string& detail) {
    std::fprintf(stderr, "qx_image_compare: %s%s\n", message, detail.c_str());
    return 2;
}

int Run(const Options& options) {
    const Tolerance& tolerance = options.mTolerance;
    std::string error;
    RgbPicture actual;
    if (!actual.Load(options.mActual, error)) return Fail("", error);
    Probes probes;
    if (!options.mProbes.empty() && !probes.Load(options.mProbes, error))
        return Fail("", error);
    std::vector<std::string> probeFailures = probes.Check(actual);
    for (const std::string& failure : probeFailures) std::printf("FAILED %s\n", failure.c_str());
    std::printf("Probes: %zu of %zu hold\n", probes.GetList().size() - probeFailures.size(),
                probes.GetList().size());
    bool passed = probeFailures.empty();
    RgbPicture reference;
    bool hasReference = !options.mReference.empty();
    if (hasReference) {
        if (!reference.Load(options.mReference, error)) return Fail("", error);
        bool exact = IsSameRenderer(options);
        ImageComparison comparison =
            ImageComparison::Compare(actual, reference, tolerance.mThreshold, probes.GetExcluded());
        if (!probes.GetExcluded().empty())
            std::printf("Left out of the comparison: %zu area(s) of the probe file\n", probes.GetExcluded().size());
        bool matches = comparison.Passes(exact, tolerance);
        std::printf("%s %s\n", matches ? "Matches:" : "FAILED:", comparison.Describe().c_str());
        passed = passed && matches;
    }
    if (!passed) WriteFailurePictures(options, actual, hasReference ? &reference : nullptr, probes.GetExcluded());
    return passed ? 0 : 1;
}

}  // namespace
}  // namespace Qx::Test

int main(int argc, char** argv) {
    Qx::Test::Options options;
    CLI::App app("", "qx_image_compare");
    options.Describe(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& failure) {
        app.exit(failure);
        return 2;
    }
    return Qx::Test::Run(options);
}
