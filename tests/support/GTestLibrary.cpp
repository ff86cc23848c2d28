// gtest and gmock, whole, as one shared library for every test program and test library.
