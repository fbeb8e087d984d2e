# Entry points: `make play`, `make test`, `make bench`. Each installs what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench

.PHONY: play test bench deps release fuzz format clean

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTW_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

play: release
	@scripts/play $(RELEASE_DIR)/tallowick

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTW_WERROR=ON -DTW_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTW_TESTS=OFF -DTW_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@rm -f $(BENCH_DIR)/bench.log
	@for b in $(BENCH_DIR)/bench/tw_bench_*; do echo "== $$(basename $$b)"; $$b | tee -a $(BENCH_DIR)/bench.log; done
	@echo "== peak memory"; scripts/peak-memory $(BENCH_DIR)/tallowick | tee -a $(BENCH_DIR)/bench.log
	@scripts/bench-table $(BENCH_DIR)/bench.log

# The save reader under libFuzzer (clang only; `make test` does not need it). FUZZ_SECONDS=0 runs until stopped.
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++
SAVE_CODEC := src/framework/save/NrbfReader.cpp src/framework/save/NrbfWriter.cpp src/framework/save/SaveFileCodec.cpp
fuzz:
	@command -v $(FUZZ_CXX) >/dev/null || { echo "fuzz: $(FUZZ_CXX) is needed"; exit 1; }
	@mkdir -p $(FUZZ_DIR)/corpus
	@$(FUZZ_CXX) -std=c++20 -O1 -g -Isrc -fsanitize=fuzzer,address,undefined fuzz/SaveReaderFuzz.cpp $(SAVE_CODEC) \
		-o $(FUZZ_DIR)/tw_fuzz_save_reader
	@$(FUZZ_CXX) -std=c++20 -O1 -Isrc fuzz/SeedCorpus.cpp $(SAVE_CODEC) -o $(FUZZ_DIR)/tw_fuzz_seeds
	@$(FUZZ_DIR)/tw_fuzz_seeds $(FUZZ_DIR)/corpus
	@$(FUZZ_DIR)/tw_fuzz_save_reader -max_total_time=$(FUZZ_SECONDS) -max_len=8192 $(FUZZ_DIR)/corpus

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
