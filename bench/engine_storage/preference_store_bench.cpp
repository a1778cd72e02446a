/*
 * Measures a preference store of 500 keys in a temporary folder: single integer reads, and saves
 * after 1, 20 or 500 keys were set. Each benchmark empties the folder before it opens the store
 * and removes it at the end, so no run starts with values of an earlier one.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/preference_store.h"

namespace {

std::filesystem::path BenchFolder() {
    // The process id keeps benches running side by side apart, while each call within one process
    // gives the same folder.
    return std::filesystem::temp_directory_path() / ("prefs-bench-" + std::to_string(getpid()));
}

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("Player_field" + std::to_string(i));
    }
    return keys;
}

// Reads come from memory and happen many times a frame.
void ReadInt(benchmark::State& state) {
    std::filesystem::remove_all(BenchFolder());
    engine::PreferenceStore store(BenchFolder());
    const auto keys = Keys(500);
    for (const auto& key : keys) {
        store.SetInt(key, 1);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // Steps through the keys and wraps after the 500th, so successive reads ask for different
        // keys.
        benchmark::DoNotOptimize(store.GetInt(keys[next++ % keys.size()]));
    }
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(ReadInt);

// The flush of one second's changes in a store of 500 keys.
void SaveChangedKeys(benchmark::State& state) {
    std::filesystem::remove_all(BenchFolder());
    engine::PreferenceStore store(BenchFolder());
    const auto keys = Keys(500);
    for (const auto& key : keys) {
        store.SetString(key, "initial value");
    }
    // Writes the initial values before timing, so that they do not count towards the first timed
    // save.
    store.Save();
    int generation = 0;
    for (auto _ : state) {
        // A new number each iteration makes every SetInt a real change of value.
        ++generation;
        for (int i = 0; i < state.range(0); ++i) {
            // The argument is used as an index bound, so it must not exceed the 500 keys.
            store.SetInt(keys[static_cast<std::size_t>(i)], generation);
        }
        store.Save();
    }
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(SaveChangedKeys)->Arg(1)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
