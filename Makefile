# The two quick-start commands: `make run` and `make test`. Both install any missing Debian
# packages first (scripts/install-deps.sh is idempotent), then configure and build.
.PHONY: run test demo deps build asan-test tsan-test bench fuzz package package-check format clean

# How long `make fuzz` runs each fuzz target, in seconds.
FUZZ_SECONDS ?= 60

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

# Opens the window; without a display (no DISPLAY or WAYLAND_DISPLAY) it runs under Xvfb, so
# `timeout 10 make run` is a headless smoke check.
run: build
	@if [ -n "$${DISPLAY:-}" ] || [ -n "$${WAYLAND_DISPLAY:-}" ]; then \
		build/default/src/app/ortelan; \
	else \
		echo "No display: running under Xvfb (Ctrl-C ends it)"; \
		xvfb-run -a build/default/src/app/ortelan; \
	fi

test: build
	ctest --preset default

# Ortelan offline: the stand-in shops (tools/) on loopback and the window pointed at them.
demo: build
	scripts/demo.sh build/default

asan-test: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan -L engine

tsan-test: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan -L core

bench: deps
	cmake --preset release
	cmake --build --preset release

# The libFuzzer targets (clang, ASan + UBSan), each run for FUZZ_SECONDS; see scripts/run-fuzz.sh.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz.sh

# The Debian package, from a release build of the two programs: build/package/ortelan_*.deb.
package: deps
	cmake --preset package
	cmake --build --preset package

# The package built and checked: control fields, files, desktop entry and metadata, and the
# installed programs started from a scratch root (see scripts/check-package.sh).
package-check: deps
	scripts/check-package.sh

format:
	find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
