// The value marker that carries a byte along the diagram, and its routes.
#pragma once
#include <cstdint>

void DrawValueMarker(int16_t x, int16_t y, uint8_t value);
void SlideMarkerX(int16_t x1, int16_t y, int16_t x2, uint8_t value);
void SlideMarkerY(int16_t x, int16_t y1, int16_t y2, uint8_t value);
void AnimateToAddressBus(uint8_t source, uint8_t address, uint8_t value);
void AnimateFetchToInstructionRegister(uint8_t value);
void AnimateFlagsToControlUnit(uint8_t value);
void AnimateToOperand(uint8_t source, uint8_t address, uint8_t value);
void AnimateAToA2(uint8_t value);
void AnimateAToDestination(uint8_t destination, uint8_t address, uint8_t value);
void AnimateAluToA(uint8_t value);
void AnimateAluToFlags(uint8_t value);
