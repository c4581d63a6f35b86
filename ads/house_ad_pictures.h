// Pictures of the house-ad card that the UI's generated shapes do not cover: the creative's
// picture made ready for the card, and the close button's cross.
#pragma once

#include "platform/services/creative_picture.h"
#include "platform/ui/picture.h"

// The creative's picture for an area of `areaAspect` (width over height): cropped about its centre
// to that aspect (so it fills the area undistorted), with its top corners rounded by
// `topCornerRadius` (a fraction of the cropped width) to sit flush in a rounded card. Rows are
// turned bottom to top, as UI pictures keep them. Nullptr when the image is empty or its pixel
// buffer does not match its size.
engine::Sprite cardPictureFrom(const engine::RgbaImage& image, float areaAspect, float topCornerRadius);

// A white, antialiased "×" of two strokes `strokeFraction` of `size` thick, on a clear square.
engine::Sprite makeCross(int size, float strokeFraction);
