# The two set-up commands of the README:
#   make run   installs what is missing, builds and starts Brellum
#   make test  installs what is missing, builds and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test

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
