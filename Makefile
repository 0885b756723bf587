# The two commands of the README: `make test` and `make run`.
BUILD_DIR ?= build/debug
RELEASE_DIR ?= build/release
FUZZ_DIR ?= build/fuzz
# Seconds each fuzz target runs for, and which targets (all when empty): see fuzz/.
FUZZ_SECONDS ?= 10
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)

.PHONY: test run bootstrap configure build format-check format bench fuzz clean

test: bootstrap format-check
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTROVA_SANITIZE=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --repeat until-pass:2

# Builds the app and the stand-ins in release, starts the stand-ins on the settings' ports, opens the
# app's window (needs an X or Wayland display; it says so when there is none) and stops the
# stand-ins when it closes. ARGS are passed on, e.g. `make run ARGS="--scale 2"`.
run: bootstrap
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target zentrova zentrova-services zentrova-oss-standin zentrova_bundle
	bash scripts/run-app $(RELEASE_DIR) $(ARGS)

bootstrap:
	bash scripts/bootstrap

format-check:
	@files=$$(git ls-files '*.cpp' '*.h' '*.hpp' 2>/dev/null); \
	if [ -n "$$files" ]; then clang-format --dry-run --Werror $$files; fi

format:
	git ls-files '*.cpp' '*.h' '*.hpp' | xargs -r clang-format -i

bench: bootstrap
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_BENCH=ON -DZENTROVA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# Builds the fuzz targets with clang and libFuzzer (ASan, UBSan) and runs each for FUZZ_SECONDS on a
# scratch copy of its corpus, e.g. `make fuzz FUZZ_SECONDS=30 FUZZ_TARGETS=URLFuzzer`; FUZZ_MERGE=1
# merges new inputs into the committed corpus.
fuzz:
	bash scripts/bootstrap --fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZENTROVA_FUZZ=ON -DZENTROVA_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target zentrova_fuzzers
	bash scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build

# Regenerates the palm-line model and writes it, enciphered, into the bundle
# (resources/palm_recog_5lines_192_input_1_output_0_v3_encrypt); commit the result.
.PHONY: palm-model
palm-model: bootstrap
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target zentrova_palmmodel_writer
	$(RELEASE_DIR)/tools/palmmodel/zentrova_palmmodel_writer resources
