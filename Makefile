# The two commands of the README: `make test` and `make run`.
BUILD_DIR ?= build/debug
RELEASE_DIR ?= build/release
JOBS ?= $(shell nproc)

.PHONY: test run bootstrap configure build format-check format bench clean

test: bootstrap format-check
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTROVA_SANITIZE=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Builds the desktop program in release and opens its window (needs an X or Wayland display; it
# says so when there is none). ARGS are passed on, e.g. `make run ARGS="--scale 2"`.
run: bootstrap
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTROVA_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target zentrova_desktop zentrova_bundle
	ZENTROVA_RESOURCES=$(CURDIR)/$(RELEASE_DIR)/resources $(RELEASE_DIR)/platform/shell/zentrova_desktop $(ARGS)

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

clean:
	rm -rf build
