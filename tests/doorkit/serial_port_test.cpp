// The kit's serial operations over the fake line and the carrier-loss event.
#include "doorkit/serial_port.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/door_fixture.h"

namespace {

using namespace lintrove;
using testsupport::DoorFixture;

TEST(SerialOpen, FossilUsesTheCallersLineAndReportsThePresence) {
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    DoorFixture f;
    f.fake.line.SetOpenSucceeds(opens);
    std::int16_t status = 77;
    SerialOpen(f.door, 2, status, 0, 0, 0, 3, 1);
    EXPECT_EQ(f.fake.line.lastOpen().port, 2);
    EXPECT_EQ(f.fake.line.lastOpen().irq, 0);
    EXPECT_EQ(f.fake.line.lastOpen().kind, platform::LineKind::StandardHandles);
    EXPECT_EQ(status, opens ? kFossilPresent : 0);
    EXPECT_EQ(f.door.serial.open, opens);
    EXPECT_EQ(f.door.serial.carrierWatch, opens);
    EXPECT_EQ(f.fake.line.dtr(), opens);
  }
}

TEST(SerialOpen, UartTakesThePortAndTheIrqFromStatus) {
  DoorFixture f;
  std::int16_t irq = 5;
  SerialOpen(f.door, 3, irq, 0, 0, 0, 3, 0);
  EXPECT_EQ(f.fake.line.lastOpen().port, 3);
  EXPECT_EQ(f.fake.line.lastOpen().irq, 5);
  EXPECT_EQ(f.fake.line.lastOpen().kind, platform::LineKind::SerialPort);
  EXPECT_EQ(irq, 5);
  EXPECT_TRUE(f.door.serial.open);
}

TEST(SerialOpen, PortZeroLeavesTheLineClosed) {
  for (int fossilSwitch : {0, 1}) {
    const auto fossil = static_cast<std::int16_t>(fossilSwitch);
    SCOPED_TRACE(fossil);
    DoorFixture f;
    std::int16_t status = 4;
    SerialOpen(f.door, 0, status, 0, 0, 0, 3, fossil);
    EXPECT_EQ(f.fake.line.openCount(), 0);
    EXPECT_FALSE(f.door.serial.open);
    EXPECT_EQ(status, fossil == 1 ? 0 : 4);
  }
}

TEST(SerialLine, NeverOpenedLineIsSilent) {
  DoorFixture f;
  f.fake.line.Deliver("x");
  f.fake.line.LoseCarrier();
  SerialSendText(f.door, "hello");
  EXPECT_EQ(f.Sent(), "");
  EXPECT_EQ(SerialCarrierGone(f.door), 0);
  EXPECT_EQ(SerialCharsWaiting(f.door), 0);
  EXPECT_EQ(SerialReadChar(f.door), 0);
  EXPECT_FALSE(f.door.serial.eventPending);
}

TEST(SerialLine, ReadsSendsAndPurges) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  f.fake.line.Deliver(std::string("a\xff", 2));
  EXPECT_NE(SerialCharsWaiting(f.door), 0);
  EXPECT_EQ(SerialReadChar(f.door), 'a');
  EXPECT_EQ(SerialReadChar(f.door), 255);
  EXPECT_EQ(SerialReadChar(f.door), 0);
  EXPECT_EQ(SerialCharsWaiting(f.door), 0);
  SerialSendText(f.door, std::string("x\0y", 3));
  EXPECT_EQ(f.Sent(), std::string("x\0y", 3));
  f.fake.line.Deliver("zz");
  SerialPurgeInput(f.door);
  EXPECT_EQ(SerialCharsWaiting(f.door), 0);
  SerialSetDtr(f.door, 0);
  EXPECT_FALSE(f.fake.line.dtr());
  SerialSetDtr(f.door, 1);
  EXPECT_TRUE(f.fake.line.dtr());
  SerialClose(f.door);
  EXPECT_FALSE(f.fake.line.IsOpen());
  EXPECT_FALSE(f.door.serial.open);
}

TEST(CarrierEvent, RaisedBySendOrCheckAndServicedOnce) {
  for (bool bySend : {true, false}) {
    SCOPED_TRACE(bySend ? "send" : "chars waiting");
    DoorFixture f;
    f.PresetRemoteAnsi();
    int runs = 0;
    SetCarrierLossHandler(f.door, [&] {
      ++runs;
      // The handler's own output must not run it again.
      SerialSendText(f.door, "bye");
      ServiceCarrierEvent(f.door);
    });
    SetCarrierWatch(f.door, true);
    f.fake.line.Deliver("x");
    f.fake.line.LoseCarrier();
    EXPECT_NE(SerialCarrierGone(f.door), 0);
    EXPECT_FALSE(f.door.serial.eventPending);  // a plain check raises nothing
    if (bySend) {
      SerialSendText(f.door, "lost");
    } else {
      EXPECT_EQ(SerialCharsWaiting(f.door), 0);
    }
    EXPECT_EQ(runs, 0);  // acted upon between steps, not inside the operation
    ServiceCarrierEvent(f.door);
    ServiceCarrierEvent(f.door);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f.Sent(), "");
  }
}

TEST(CarrierEvent, NothingHappensWhileTheWatchIsOff) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  int runs = 0;
  SetCarrierLossHandler(f.door, [&] { ++runs; });
  SetCarrierWatch(f.door, false);
  f.fake.line.LoseCarrier();
  SerialSendText(f.door, "x");
  SetCarrierWatch(f.door, true);
  ServiceCarrierEvent(f.door);
  EXPECT_EQ(runs, 0);
  // Switching the watch off drops an event already raised.
  SerialSendText(f.door, "x");
  SetCarrierWatch(f.door, false);
  SetCarrierWatch(f.door, true);
  ServiceCarrierEvent(f.door);
  EXPECT_EQ(runs, 0);
}

TEST(CarrierEvent, AHandlerThatEndsTheRunIsNotEnteredAgain) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  int runs = 0;
  SetCarrierLossHandler(f.door, [&] {
    ++runs;
    throw std::runtime_error("ended");
  });
  SetCarrierWatch(f.door, true);
  f.fake.line.LoseCarrier();
  SerialSendText(f.door, "x");
  EXPECT_THROW(ServiceCarrierEvent(f.door), std::runtime_error);
  SerialSendText(f.door, "x");
  ServiceCarrierEvent(f.door);
  EXPECT_EQ(runs, 1);
}

TEST(SerialRefresh, ReappliesTheSettingsWithoutClosing) {
  DoorFixture f;
  f.PresetRemoteAnsi();
  SerialRefresh(f.door);
  EXPECT_EQ(f.fake.line.refreshCount(), 1);
  EXPECT_EQ(f.fake.line.closeCount(), 0);
  EXPECT_TRUE(f.fake.line.IsOpen());

  DoorFixture closed;
  SerialRefresh(closed.door);
  EXPECT_EQ(closed.fake.line.refreshCount(), 0);
}

}  // namespace
