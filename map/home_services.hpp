#pragma once
// Joins the account, friends and economy modules that the home screen, the side menu and the
// world map reach into one another where the library order keeps them apart: the restore's
// game-service source and its sign-in prompt, the profile popup behind the coin rewards'
// sign-in and the world map's sign-in invitation, the sign-out's reset of the daily stars,
// and the achievement of a completed sign-in. Start-up installs it once.
namespace home_services {

void install();

}  // namespace home_services
