# SPDX-License-Identifier: MIT
# The two commands of the README, `make run` and `make test`, and the packaging around them.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# CMake's own make runs below this one; without this every step of it announces its folder.
MAKEFLAGS += --no-print-directory

# What playing needs: the game, its data and the package tool, and nothing of the tests.
GAME_TARGETS = korvane korvane-pkg korvane_data

.PHONY: all deps deps-test configure configure-test build build-test run test bench fuzz \
	install uninstall deb clean web web-run test-web screenshots windows windows-installer \
	test-windows

all: build

deps:
	@scripts/install-deps run

deps-test:
	@scripts/install-deps run test

# A build folder that cannot be written (a read-only checkout, or one of another user) is said in
# one line with the way out, before CMake says it its own way.
writable = mkdir -p $(1) 2>/dev/null && [ -w $(1) ] || { echo "make: cannot write the build" \
	"folder $(abspath $(1)); build elsewhere with $(2)=DIR, e.g. make $(or $(MAKECMDGOALS),all)" \
	"$(2)=$$HOME/korvane-build" >&2; exit 1; }

# The tests are configured only for `make test`; `make run` builds its own targets, so it builds
# only the game in a folder that `make test` configured too.
configure: deps
	@$(call writable,$(BUILD),BUILD)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
		$(CMAKE_ARGS) >/dev/null

configure-test: deps-test
	@$(call writable,$(BUILD),BUILD)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
		-DBUILD_TESTING=ON $(CMAKE_ARGS) >/dev/null

# Quiet: nothing when all is built, one line of progress while building, and what the compiler
# says.
build: configure
	@scripts/build $(BUILD) $(JOBS) $(GAME_TARGETS)

build-test: configure-test
	@scripts/build $(BUILD) $(JOBS)

run: build
	@$(BUILD)/korvane $(ARGS)

test: build-test
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build-test
	@cmake --build $(BUILD) -j $(JOBS) --target bench_all
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each fuzz target for FUZZ_SECONDS from its corpus, seeded also from the generated Data.pkg.
FUZZ_SECONDS ?= 60
fuzz: build
	@scripts/install-deps run ci
	@FUZZ_DATA=$(BUILD)/Data.pkg fuzz/run $(FUZZ_SECONDS)

# Stripped programs; `make uninstall` removes every file the last install created (the build
# folder's install_manifest.txt and install_record.txt), and the folders it made once empty.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip >/dev/null
	@echo "installed korvane in $(PREFIX) (make uninstall removes it)"

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "make uninstall: $(BUILD)/install_manifest.txt:" \
		"no such file (nothing was installed from $(BUILD))" >&2; exit 1; }
	@cmake -DMANIFEST=$(abspath $(BUILD))/install_manifest.txt -P cmake/uninstall.cmake

# The Debian package, built by debhelper from a copy of the tree, as $(BUILD)/korvane_*.deb;
# its tests build and run too unless DEB_BUILD_OPTIONS has nocheck.
deb:
	@scripts/install-deps run deb $(if $(filter nocheck,$(DEB_BUILD_OPTIONS)),,test)
	@$(call writable,$(BUILD),BUILD)
	@scripts/make-deb $(BUILD)

# The web page: the game through emscripten into $(WEB_BUILD), with the Data.pkg and icons of
# the native build, as quiet as `make build`. emcc needs Debian's acorn, which the machine's own
# node may not find. cmake is given emscripten's toolchain itself: emcmake would echo the whole
# command line.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# 127.0.0.1: this machine alone. WEB_ADDRESS=0.0.0.0 serves the network too (a phone), with a
# warning.
WEB_ADDRESS ?= 127.0.0.1
EMCC_ENV = NODE_PATH=/usr/share/nodejs
web: build
	@scripts/install-deps web
	@$(call writable,$(WEB_BUILD),WEB_BUILD)
	@root=$$(em-config EMSCRIPTEN_ROOT) && $(EMCC_ENV) cmake -S . -B $(WEB_BUILD) \
		-DCMAKE_TOOLCHAIN_FILE=$$root/cmake/Modules/Platform/Emscripten.cmake \
		-DKORVANE_NATIVE_BUILD=$(abspath $(BUILD)) $(CMAKE_ARGS) >/dev/null
	@$(EMCC_ENV) scripts/build $(WEB_BUILD) $(JOBS)

web-run: web
	@scripts/serve-web.py $(WEB_BUILD) $(WEB_PORT) $(WEB_ADDRESS)

# The browser tests, in Debian's chromium through playwright-core.
test-web: web
	@scripts/install-deps test-web
	@KORVANE_BUILD=$(abspath $(BUILD)) KORVANE_WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  node --test --test-concurrency=2 tests/web/

# The README's pictures, played by a headless script on a settings store of their own, so that
# the stored level of whoever runs it is neither read nor changed; and the web manifest's, the
# same at twice the size (ImageMagick, of install-deps' test group), as install prompts want.
screenshots: build
	@rm -rf $(BUILD)/screenshot-settings
	@$(BUILD)/korvane --headless --start-tick 1000 --settings $(BUILD)/screenshot-settings \
		--script docs/screenshots.txt --shots docs
	@for shot in selection match; do \
		convert docs/$$shot.png -filter point -resize 200% -strip web/screenshots/$$shot.png; done

# Windows: cross-built by mingw-w64 into $(WINDOWS_BUILD), with the Data.pkg of the native build,
# and tested under Wine against native builds (tests/windows/run).
WINDOWS_BUILD ?= build-windows
windows: build
	@scripts/install-deps windows
	@$(call writable,$(WINDOWS_BUILD),WINDOWS_BUILD)
	@cmake -S . -B $(WINDOWS_BUILD) --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DKORVANE_NATIVE_BUILD=$(abspath $(BUILD)) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# KorvaneSetup-1.0.0.exe (NSIS, per user, /S silent) and korvane-1.0.0-windows-x64.zip.
windows-installer: windows
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows_installer

test-windows: windows-installer
	@scripts/install-deps run test
	@cmake -S . -B $(WINDOWS_BUILD) -DKORVANE_WINDOWS_TESTS=ON >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows_tests
	@KORVANE_BUILD=$(abspath $(BUILD)) KORVANE_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) \
	  JOBS=$(JOBS) tests/windows/run

clean:
	@rm -rf $(BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)
