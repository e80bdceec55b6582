# Quelta: the two commands a newcomer needs are `make run` and `make test`.
HOME_DEMO ?= $(CURDIR)/demo
CMAKE ?= cmake

.PHONY: all bootstrap build build-asan run test test-dev test-asan bench fuzz clean format install

all: build

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	@$(CMAKE) --preset dev >/dev/null
	@$(CMAKE) --build --preset dev

build-asan: bootstrap
	@$(CMAKE) --preset asan >/dev/null
	@$(CMAKE) --build --preset asan

run: build
	@bash scripts/run-demo "$(HOME_DEMO)"

test-dev: build
	@ctest --preset dev

test-asan: build-asan
	@ctest --preset asan

# Both runs: the plain build and the sanitizer build of every test.
test: test-dev test-asan

# The programs, icon, desktop entry and collector unit under $(PREFIX) (DESTDIR is honoured).
PREFIX ?= /usr/local
install: bootstrap
	@$(CMAKE) --preset release -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@$(CMAKE) --build --preset release --target quelta quelta-cli
	@$(CMAKE) --install build/release

bench: bootstrap
	@$(CMAKE) --preset release >/dev/null
	@$(CMAKE) --build --preset release
	@bash scripts/run-benchmarks build/release

# Not part of `test`: each libFuzzer target runs for a million inputs under ASan/UBSan.
fuzz:
	@bash scripts/bootstrap fuzz
	@$(CMAKE) --preset fuzz >/dev/null
	@$(CMAKE) --build --preset fuzz
	@bash scripts/run-fuzz

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
