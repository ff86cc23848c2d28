// The Qt headers of the libraries, with the test framework and Qt's test helpers, for the Qt tests.
#include "QtHeaders.h"

#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
