// Character-reference decoding on hostile texts at two sizes ten times apart: the time must
// grow about tenfold (one pass), not a hundredfold (restarting from the start per reference).

#include "util/EntityDecoding.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::u16string Repeat(std::u16string_view piece, std::size_t bytes) {
    std::u16string text;
    while (text.size() * 2 < bytes) {
        text += piece;
    }
    return text;
}

void Decode(benchmark::State& state, std::u16string_view piece) {
    const std::u16string text = Repeat(piece, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ortelan::DecodeHTMLEntities(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

constexpr std::int64_t Small = 100 * 1024;
constexpr std::int64_t Large = 1024 * 1024;

void BM_NamedAmp(benchmark::State& state) {
    Decode(state, u"&amp;");
}
void BM_NumericCascade(benchmark::State& state) {
    Decode(state, u"&#38;#38;");
}
void BM_BareNumericStarts(benchmark::State& state) {
    Decode(state, u"&#");
}
void BM_PlainText(benchmark::State& state) {
    Decode(state, u"Porsche 911 Carrera 1:43 ");
}

BENCHMARK(BM_NamedAmp)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumericCascade)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareNumericStarts)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

} // namespace
