# The two set-up commands of the README:
#   make run   installs what is missing, builds and starts Brellum
#   make test  installs what is missing, builds and runs every test headless
# and the second pass of CI (.ci/run):
#   make test-sanitized  the same tests built with gcc under AddressSanitizer
#                        (leaks included) and UndefinedBehaviorSanitizer
BUILD ?= build
SANITIZED_BUILD ?= build-sanitized
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test test-sanitized

run:
	./tools/install-deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --parallel $(JOBS)
	./$(BUILD)/brellum

test:
	./tools/install-deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --parallel $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

# Unoptimised (Debug: -g, no -O): quicker to build, and the tests are short.
# The benchmarks are left out; the sanitizer and leak settings of each test
# come from tests/CMakeLists.txt.
test-sanitized:
	./tools/install-deps
	cmake -S . -B $(SANITIZED_BUILD) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug \
	      -DBRELLUM_SANITIZE=ON -DBRELLUM_BENCH=OFF
	cmake --build $(SANITIZED_BUILD) --parallel $(JOBS)
	cd $(SANITIZED_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)
