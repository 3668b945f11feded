#pragma once
// What the event islands give the home screen and the world map: during Ramadan (a day 1 to 30
// of the event, the device clock standing in until the network clock syncs) the home scene
// takes the Ramadan backdrop, the hanging decorations and the paper borders at its logo; the
// world map's island postcard overlay is registered. Start-up installs it once.
namespace home_dressing {

// The Ramadan day number, whole days from day 1; 0 while the event is switched off.
int ramadanDay();

void install();

}  // namespace home_dressing
