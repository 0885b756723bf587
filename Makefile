# The two commands of the README: `make test` and `make run`.
BUILD_DIR ?= build/debug
RELEASE_DIR ?= build/release
JOBS ?= $(shell nproc)

.PHONY: test bootstrap configure build format-check format bench clean

test: bootstrap format-check
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTROVA_SANITIZE=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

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
