// What a keystroke costs: the size arithmetic, the text conversion, and one whole recalculation
// through the real window, beside the same toolkit calls made on bare Qt widgets (the floor no
// layer of ours can go below). Run it with QT_QPA_PLATFORM=offscreen, as scripts/bench does.

#include "Application.h"
#include "SizeCalc.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

void BenchCalcFilesize(benchmark::State& state)
{
    int channel = 1, resolution = 1, rate = 3;
    std::int32_t minutes = 202, seconds = 54;
    for (auto _ : state) {
        // Opaque inputs, so the call cannot be folded into a constant.
        benchmark::DoNotOptimize(channel);
        benchmark::DoNotOptimize(resolution);
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(minutes);
        benchmark::DoNotOptimize(seconds);
        benchmark::DoNotOptimize(CalcFilesize(channel, resolution, rate, minutes, seconds));
    }
}

void BenchTextToInt(benchmark::State& state, const AnsiString& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TextToInt(text));
}

// The result the form must show for "1" or "2" minutes and 30 seconds, stereo, 16 bits,
// 44.1 kHz: a handler that stopped computing must not pass for a fast one.
const std::array<AnsiString, 2> MinuteTexts{"1", "2"};
const std::array<AnsiString, 2> ExpectedSizes{"15503", "25839"};

// Each SetText changes the minutes, so each iteration is one OnChange and one whole MSClick
// run, as one keystroke in the field is.
void BenchHandler(benchmark::State& state)
{
    int errors = 0;
    Application->OnException = [&errors](TObject*, const Exception&) { ++errors; };
    TForm1 form(nullptr);
    form.Show();
    Application->ProcessMessages();
    form.MS->SetItemIndex(1);
    form.U->SetItemIndex(1);
    form.Smpl->SetItemIndex(3);
    // The first run fills the minutes with "0": no run below is nested.
    form.Sek->SetText("30");

    std::size_t next = 0;
    for (auto _ : state) {
        form.Min->SetText(MinuteTexts[next]);
        next ^= 1;
    }

    Application->OnException = nullptr;
    if (errors != 0 || form.Lgd->Text() != ExpectedSizes[next ^ 1])
        state.SkipWithError("the handler did not show the expected size");
}

// The same job written directly against Qt: the toolkit calls the handler cannot avoid
// (reading and writing the texts, the checked radio buttons, the read-only switch), with
// Qt's own conversions.
class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        AddButtons(channels_, 2, 1);
        AddButtons(resolution_, 2, 1);
        AddButtons(rate_, 4, 3);
        connect(&minutes_, &QLineEdit::textChanged, this, &BareWindow::Recalculate);
        connect(&seconds_, &QLineEdit::textChanged, this, &BareWindow::Recalculate);
    }

    QLineEdit minutes_{this};
    QLineEdit seconds_{this};
    QLineEdit result_{this};

private:
    void AddButtons(QButtonGroup& group, int count, int checked)
    {
        for (int id = 0; id < count; ++id) {
            auto* button = new QRadioButton(QString::number(id), this);
            group.addButton(button, id);
            button->setChecked(id == checked);
        }
    }

    void Recalculate()
    {
        result_.setReadOnly(false);
        if (minutes_.text().isEmpty())
            minutes_.setText(QStringLiteral("0"));
        if (seconds_.text().isEmpty())
            seconds_.setText(QStringLiteral("0"));
        bool minutesOk = false;
        bool secondsOk = false;
        const std::int64_t minutes = minutes_.text().toInt(&minutesOk);
        const std::int64_t seconds = seconds_.text().toInt(&secondsOk);
        if (!minutesOk || !secondsOk)
            return;
        const std::int64_t bytesPerSecond =
            std::int64_t{channels_.checkedId() + 1} * (resolution_.checkedId() + 1) *
            SampleRates[static_cast<std::size_t>(rate_.checkedId())];
        result_.setText(QString::number((minutes * 60 + seconds) * bytesPerSecond / 1024));
        result_.setReadOnly(true);
    }

    QButtonGroup channels_;
    QButtonGroup resolution_;
    QButtonGroup rate_;
};

void BenchBareQt(benchmark::State& state)
{
    BareWindow window;
    window.show();
    QApplication::processEvents();
    window.seconds_.setText(QStringLiteral("30"));

    const std::array<QString, 2> minuteTexts{QStringLiteral("1"), QStringLiteral("2")};
    std::size_t next = 0;
    for (auto _ : state) {
        window.minutes_.setText(minuteTexts[next]);
        next ^= 1;
    }

    if (window.result_.text().toStdString() != ExpectedSizes[next ^ 1])
        state.SkipWithError("the bare window did not show the expected size");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The toolkit as the program sets it up; the form benchmarks need it.
    TApplication application;

    benchmark::RegisterBenchmark("CalcFilesize", BenchCalcFilesize);
    benchmark::RegisterBenchmark("TextToInt/short", BenchTextToInt, AnsiString("-59"));
    benchmark::RegisterBenchmark("TextToInt/hex", BenchTextToInt, AnsiString("0x7FFFFFFF"));
    // As long as a field can hold; leading zeros keep it valid, so every character is read.
    benchmark::RegisterBenchmark("TextToInt/32767", BenchTextToInt, AnsiString(32765, '0') + "42");
    benchmark::RegisterBenchmark("Handler/Pombrix", BenchHandler);
    benchmark::RegisterBenchmark("Handler/BareQt", BenchBareQt);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
