# Entry points: `make run` and `make test`. Each installs what it needs and is missing, configures
# and builds. `make run` builds the two programs only; `make test` adds the tests.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8080
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)

.PHONY: run test build build-tests build-asan build-tsan install uninstall package package-check fuzz clean \
	web web-tests web-serve test-web test-web-file windows windows-tests release

run: build
	$(BUILD)/bin/tilvrane

# A test that hangs fails after CTEST_TIMEOUT seconds, named, instead of stalling the run.
CTEST_TIMEOUT ?= 600
CTEST = ctest --output-on-failure -j $(JOBS)

test: build-tests build-asan build-tsan windows-tests
	QT_QPA_PLATFORM=offscreen $(CTEST) --timeout $(CTEST_TIMEOUT) --test-dir $(BUILD)
	$(CTEST) --timeout $(CTEST_TIMEOUT) --test-dir $(ASAN_BUILD) -LE slow
	$(CTEST) --timeout $(CTEST_TIMEOUT) --test-dir $(TSAN_BUILD) -R '^($(TSAN_TESTS))$$'
	scripts/windows-tests.sh $(WINDOWS_BUILD) $(JOBS)
	$(MAKE) test-web

# The two programs, their manual pages and what they install, without the tests.
build:
	@scripts/install-deps.sh run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTILVRANE_WERROR=$(WERROR) \
		-DTILVRANE_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

build-tests:
	@scripts/install-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTILVRANE_WERROR=$(WERROR) \
		-DTILVRANE_BUILD_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The core libraries and their tests under AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan:
	@scripts/install-deps.sh test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTILVRANE_SANITIZE=ON -DTILVRANE_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The tests of the libraries that start threads (the lists' session, the converter's commands)
# under ThreadSanitizer.
TSAN_TESTS := lists_tests|cli_tests
build-tsan:
	@scripts/install-deps.sh test
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILVRANE_SANITIZE_THREADS=ON \
		-DTILVRANE_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target lists_tests cli_tests

# tilvrane-cli.exe for 64-bit Windows, cross-built with mingw-w64 and linked statically, in
# $(WINDOWS_BUILD)/bin. The libraries it links are built for Windows first (scripts/windows-deps.sh).
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DTILVRANE_WINDOWS_DEPS=$(abspath $(WINDOWS_BUILD))/deps -DCMAKE_BUILD_TYPE=Release \
	-DTILVRANE_WERROR=$(WERROR)

windows:
	@scripts/install-deps.sh windows
	JOBS=$(JOBS) scripts/windows-deps.sh $(WINDOWS_BUILD)/deps
	$(WINDOWS_CMAKE) -DTILVRANE_BUILD_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tilvrane-cli

# The core and converter tests built for Windows, which `make test` runs under Wine. The Wine
# folder is made here once, before tests start in parallel.
windows-tests:
	@scripts/install-deps.sh windows
	JOBS=$(JOBS) scripts/windows-deps.sh $(WINDOWS_BUILD)/deps tests
	$(WINDOWS_CMAKE) -DTILVRANE_BUILD_TESTS=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	test -d $(WINDOWS_BUILD)/wine || (cd $(WINDOWS_BUILD) && $(CURDIR)/cmake/wine-run.sh wineboot.exe --init)

# Into /usr/local (run as root, or with sudo) what `make run` or `make test` built;
# `make uninstall` removes what it installed.
install:
	@test -f $(BUILD)/bin/tilvrane || { echo "nothing built in $(BUILD): run make run first"; exit 1; }
	cmake --install $(BUILD)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/install_manifest.txt
	rm -f $(BUILD)/install_manifest.txt

# The Debian package, from the Release tree as it is (make test builds it).
package:
	@scripts/install-deps.sh test
	@test -f $(BUILD)/CMakeCache.txt || $(MAKE) build
	cmake --build $(BUILD) -j $(JOBS) --target tilvrane tilvrane-cli man debian_changelog
	cd $(BUILD) && cpack -G DEB

# The release in $(BUILD)/release: tilvrane-VERSION-windows-x86_64.zip (tilvrane-cli.exe and the
# page as one file, with texts for Windows), tilvrane-VERSION-page.zip (the page for every other
# system), the Debian package and SHA256SUMS (scripts/release.sh).
release: package windows web
	scripts/release.sh $(BUILD)/release $(BUILD) $(WINDOWS_BUILD)/bin/tilvrane-cli.exe \
		$(WEB_BUILD)/tilvrane.html

# The package linted, installed and used as a normal user would; then the release archives,
# unpacked and used as their users would.
package-check: release
	scripts/package-check.sh $(BUILD)
	scripts/release-check.sh $(BUILD)

# Each libFuzzer target for FUZZ_SECONDS, with the sanitizers.
fuzz:
	@scripts/install-deps.sh test
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++ -DTILVRANE_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The page edition: the core compiled to WebAssembly with Debian's emscripten (zlib and libspng
# from Debian's source packages), the static site in $(WEB_BUILD)/site, and the same page as one
# file that opens from the disk, $(WEB_BUILD)/tilvrane.html.
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_CMAKE = $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	-DTILVRANE_WERROR=$(WERROR) -DTILVRANE_WEB_THIRD_PARTY=$(abspath $(WEB_BUILD))/third_party \
	-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node)

web:
	@scripts/web-deps.sh build $(WEB_BUILD)/third_party
	$(WEB_CMAKE) -DTILVRANE_BUILD_TESTS=OFF
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target site

# The site and the core's tests compiled to WebAssembly.
web-tests:
	@scripts/web-deps.sh build $(WEB_BUILD)/third_party
	@scripts/web-deps.sh test
	$(WEB_CMAKE) -DTILVRANE_BUILD_TESTS=ON
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The core's tests under node, then the page against tilvrane-cli: all of it in headless Chromium,
# and the main paths in Chromium, Firefox ESR and WebKitGTK, served and as the one file.
# web/tests/run.mjs runs the test files one at a time, as Node 18's `node --test` cannot.
NODE ?= node
WEB_TEST_ENV = TILVRANE_SITE=$(abspath $(WEB_BUILD))/site TILVRANE_CLI=$(abspath $(BUILD))/bin/tilvrane-cli

test-web: web-tests
	@test -x $(BUILD)/bin/tilvrane-cli || $(MAKE) build
	$(WEB_ENV) $(CTEST) --timeout $(CTEST_TIMEOUT) --test-dir $(WEB_BUILD)
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error
	$(WEB_TEST_ENV) $(NODE) web/tests/run.mjs --timeout=$(CTEST_TIMEOUT)

# The one-file page in the three engines from file://: TILVRANE_HTML names it (an unpacked
# archive's, say), or the web build tree's is built and taken.
test-web-file:
	@scripts/web-deps.sh test
	@test -n "$(TILVRANE_HTML)" || $(MAKE) web
	@test -x $(BUILD)/bin/tilvrane-cli || $(MAKE) build
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error
	$(WEB_TEST_ENV) TILVRANE_MODES=file $(NODE) web/tests/run.mjs --timeout=$(CTEST_TIMEOUT) web/tests/engines.test.mjs

# Serves the site on 127.0.0.1 for trying it (Ctrl-C stops).
web-serve: web
	node web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# Build products only: the files that the window and tilvrane-cli keep beside the program in
# $(BUILD)/bin stay: the three list files and their lock, and the record and temporary files of
# a save that did not finish, which the next save puts in place.
LIST_TEMPORARIES := listId.txt.tmp-* ListColor.txt.tmp-* ListName.txt.tmp-*
clean:
	@for tree in $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD); do \
		[ -d "$$tree" ] || continue; \
		find "$$tree" -mindepth 1 -depth ! -path "$$tree/bin" \
			$(foreach file,listId.txt ListColor.txt ListName.txt lists.lock lists.pending $(LIST_TEMPORARIES),! -path "$$tree/bin/$(file)") \
			-delete; \
		rmdir "$$tree/bin" "$$tree" 2>/dev/null || true; \
	done
