// Drawing a UI of 200 widgets (50 buttons, 50 checkboxes, 50 labels and 50
// highlights in one frame) through the engine's controller on a recording
// device table, per frame: unchanged, with one label changing every frame
// (the demonstration's frame-rate label), and with every queue rebuilt.
// Baseline measured in the same run: the same number of recorded draw calls
// sent straight through the entry-point table, the least a frame can cost.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/Time.h"
#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "gl/GLApi.h"
#include "tests/support/BenchDevice.h"
#include "tests/support/GLRecorder.h"
#include "ui/Engine.h"
#include "ui/Frame.h"
#include "ui/Label.h"

namespace Qx {
namespace {

constexpr int kEachKind = 50;

// The engine clock, stepped by the benchmark so that the frames' fade-in is
// over before any frame is timed.
uint gMilliseconds = 0;
uint SteppedMilliseconds() { return gMilliseconds; }

std::string Rect(int x, int y, int width, int height) {
    return "Left = 0 " + std::to_string(x) + "\nTop = 0 " + std::to_string(y) + "\nRight = 0 " +
           std::to_string(x + width) + "\nBottom = 0 " + std::to_string(y + height) + "\n";
}

std::string Document() {
    std::string text = "UI\n{\nSkin = Bench\n{\nTexture = skin\n";
    const char* faces[] = {"Button: Enabled", "Button: Highlighted", "Button: Pressed", "Button: Disabled",
                           "Checkbox: Unchecked", "Checkbox: Highlighted", "Checkbox: Checked",
                           "Checkbox: Disabled"};
    int x = 0;
    for (const char* face : faces) {
        text += std::string("Face = ") + face + "\n{\nPosition = " + std::to_string(x) + " 0\nSize = 24 24\n" +
                "Border = 6\n}\n";
        x += 28;
    }
    text += "}\nLayout\n{\nFrame = Panel\n{\n";
    for (int i = 0; i < kEachKind; ++i) {
        int column = i % 5 * 200, row = i / 5 * 100;
        std::string n = std::to_string(i);
        text += "Button = B" + n + "\n{\n" + Rect(column, row, 90, 24) +
                "Skin = Bench\nFont = Bench\nText = Button\nAnimation Time = 0\nLayer = 2\n}\n";
        text += "Checkbox = C" + n + "\n{\n" + Rect(column + 100, row, 90, 20) +
                "Skin = Bench\nFont = Bench\nText = Check\nAnimation Time = 0\nLayer = 2\n}\n";
        text += "Label = L" + n + "\n{\n" + Rect(column, row + 40, 180, 20) + "Font = Bench\nText = Label " + n +
                "\nLayer = 1\n}\n";
        text += "Highlight = H" + n + "\n{\n" + Rect(column, row + 70, 180, 20) + "Color = 0.2 0.3 0.5\n}\n";
    }
    return text + "}\n}\n}\n";
}

// The UI on an engine whose device is the recording table.
struct RecordedUI {
    Qx::Test::GLRecorder device;
    OpenGL::Engine graphics;
    UI::Engine ui{&graphics};
    UI::Label* changing = nullptr;
    UI::Frame* panel = nullptr;
    bool ready = false;

    RecordedUI() {
        gMilliseconds = 0;
        Time::SetSource(&SteppedMilliseconds);
        Test::PrepareBenchDevice(device);
        graphics.Init();
        graphics.SetViewport(Vector2i(1024, 1024));
        static byte pixels[256 * 32 * 4] = {};
        graphics.GetTexture("skin")->Set(pixels, 256, 32, 1, ITexture::Format::RGBA, ITexture::Format::Invalid);
        if (!graphics.GetFont("Bench")->Load(QX_BENCH_FONT, 15)) return;
        std::string text = Document();
        TreeNode document;
        document.Load(text.data(), uint(text.size()));
        ui.OnResize(Vector2i(1024, 1024));
        ui.SerializeFrom(document.mChildren[0]);
        changing = dynamic_cast<UI::Label*>(ui.FindArea("L0", true));
        panel = dynamic_cast<UI::Frame*>(ui.FindArea("Panel", false));
        // Past the frame's fade-in, with every queue built once.
        gMilliseconds = 1000;
        Time::Update();
        Frame();
        Frame();
        device.ClearCalls();
        ready = changing && panel;
    }
    ~RecordedUI() {
        OpenGL::ResetDeviceInfo();
        Time::SetSource(nullptr);
    }

    void Frame() {
        ui.Update();
        ui.Draw();
    }

    // What the last frame sent to the device, then forgotten.
    struct Calls {
        double mAll = 0, mDraws = 0, mUploads = 0;
    };
    Calls Count() {
        Calls counted;
        for (const std::string& call : device.Calls()) {
            counted.mAll += 1;
            counted.mDraws += call.rfind("DrawArrays", 0) == 0;
            counted.mUploads += call.rfind("BufferData", 0) == 0;
        }
        device.ClearCalls();
        return counted;
    }
};

void Report(benchmark::State& state, const RecordedUI::Calls& calls, uint queues) {
    state.counters["gl_calls"] = calls.mAll;
    state.counters["draw_calls"] = calls.mDraws;
    state.counters["uploads"] = calls.mUploads;
    state.counters["queues"] = queues;
}

void BM_StaticFrame(benchmark::State& state) {
    RecordedUI bench;
    if (!bench.ready) return state.SkipWithError("the UI did not load (font missing?)");
    RecordedUI::Calls calls;
    for (auto _ : state) {
        bench.Frame();
        calls = bench.Count();
    }
    Report(state, calls, bench.panel->GetQueueCount());
}

void BM_OneLabelChanging(benchmark::State& state) {
    RecordedUI bench;
    if (!bench.ready) return state.SkipWithError("the UI did not load (font missing?)");
    RecordedUI::Calls calls;
    int frame = 0;
    for (auto _ : state) {
        bench.changing->SetText(String("FPS: %d", frame++));
        bench.Frame();
        calls = bench.Count();
    }
    Report(state, calls, bench.panel->GetQueueCount());
}

void BM_EveryQueueRebuilt(benchmark::State& state) {
    RecordedUI bench;
    if (!bench.ready) return state.SkipWithError("the UI did not load (font missing?)");
    RecordedUI::Calls calls;
    for (auto _ : state) {
        bench.panel->SetDirty();
        bench.Frame();
        calls = bench.Count();
    }
    Report(state, calls, bench.panel->GetQueueCount());
}

// As many draw calls as an unchanged frame makes, and nothing else.
void BM_DrawCallsBaseline(benchmark::State& state) {
    RecordedUI bench;
    if (!bench.ready) return state.SkipWithError("the UI did not load (font missing?)");
    bench.Frame();
    RecordedUI::Calls frame = bench.Count();
    for (auto _ : state) {
        for (int i = 0; i < int(frame.mDraws); ++i) OpenGL::GL().DrawArrays(GL_QUADS, 0, 4);
        bench.device.ClearCalls();
    }
    RecordedUI::Calls baseline;
    baseline.mAll = baseline.mDraws = frame.mDraws;
    Report(state, baseline, bench.panel->GetQueueCount());
}

BENCHMARK(BM_DrawCallsBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StaticFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneLabelChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryQueueRebuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qx

BENCHMARK_MAIN();
