// qx_image_compare: compares a rendered picture with its reference and
// checks the scene's probe pixels. Exits 0 when both hold, 1 when either
// fails (writing the picture and a difference picture to the failure folder
// when one is given) and 2 for unusable arguments or unreadable inputs.
// Without a reference only the probes are checked, which is how a new
// reference is vetted before it is kept.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/rendering/compare/ImageComparison.h"
#include "tests/rendering/compare/Probes.h"
#include "tests/rendering/compare/RendererRecord.h"

namespace Qx::Test {
namespace {

const char* const kUsage =
    "Usage: qx_image_compare --actual PNG [--name NAME] [--actual-record TXT]\n"
    "       [--reference PNG --reference-record TXT] [--probes FILE] [--failures DIR]\n"
    "       [--threshold N] [--max-changed-percent P] [--max-mean M]\n";

using Options = std::map<std::string, std::string>;

bool ParseOptions(int argc, char** argv, Options& options) {
    static const char* const kKnown[] = {"--actual", "--name", "--actual-record", "--reference",
                                         "--reference-record", "--probes", "--failures",
                                         "--threshold", "--max-changed-percent", "--max-mean"};
    for (int i = 1; i < argc; i += 2) {
        bool known = false;
        for (const char* name : kKnown) known = known || argv[i] == std::string(name);
        if (!known || i + 1 >= argc) return false;
        options[argv[i]] = argv[i + 1];
    }
    return options.count("--actual") != 0;
}

bool ReadNumber(const Options& options, const char* name, double& value) {
    auto found = options.find(name);
    if (found == options.end()) return true;
    char* end = nullptr;
    value = std::strtod(found->second.c_str(), &end);
    return end != found->second.c_str() && *end == 0 && value >= 0.0;
}

bool ReadTolerance(const Options& options, Tolerance& tolerance) {
    double threshold = tolerance.mThreshold;
    if (!ReadNumber(options, "--threshold", threshold) || threshold > 255.0 ||
        !ReadNumber(options, "--max-changed-percent", tolerance.mMaxChangedPercent) ||
        !ReadNumber(options, "--max-mean", tolerance.mMaxMeanDifference))
        return false;
    tolerance.mThreshold = unsigned(threshold);
    return true;
}

// Whether the reference's device is this one; said in the output either way.
bool IsSameRenderer(const Options& options) {
    RendererRecord actual, reference;
    std::string error;
    if (!options.count("--actual-record") || !options.count("--reference-record") ||
        !actual.Load(options.at("--actual-record"), error) ||
        !reference.Load(options.at("--reference-record"), error)) {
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
    if (!options.count("--failures")) return;
    std::string folder = options.at("--failures");
    std::string name = options.count("--name") ? options.at("--name") : "picture";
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

int Run(const Options& options, const Tolerance& tolerance) {
    std::string error;
    RgbPicture actual;
    if (!actual.Load(options.at("--actual"), error)) return Fail("", error);
    Probes probes;
    if (options.count("--probes") && !probes.Load(options.at("--probes"), error))
        return Fail("", error);
    std::vector<std::string> probeFailures = probes.Check(actual);
    for (const std::string& failure : probeFailures) std::printf("FAILED %s\n", failure.c_str());
    std::printf("Probes: %zu of %zu hold\n", probes.GetList().size() - probeFailures.size(),
                probes.GetList().size());
    bool passed = probeFailures.empty();
    RgbPicture reference;
    bool hasReference = options.count("--reference") != 0;
    if (hasReference) {
        if (!reference.Load(options.at("--reference"), error)) return Fail("", error);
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
    Qx::Test::Tolerance tolerance;
    if (!Qx::Test::ParseOptions(argc, argv, options) || !Qx::Test::ReadTolerance(options, tolerance))
        return Qx::Test::Fail("bad arguments\n", Qx::Test::kUsage);
    return Qx::Test::Run(options, tolerance);
}
