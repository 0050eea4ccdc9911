#pragma once

// The numbers of 双色球 itself, the one place every layer takes them from.
namespace game {

// A draw picks six of the red numbers 1 to 33 and one of the blue numbers 1 to 16.
inline constexpr int MaxRed = 33;
inline constexpr int MaxBlue = 16;

// A ticket is six red numbers, as many as a draw has, with one blue.
inline constexpr int TicketSize = 6;

// One play (a ticket with one blue) costs 2 yuan.
inline constexpr int PricePerPlay = 2;

} // namespace game
