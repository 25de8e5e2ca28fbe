// Advice to the kernel about the memory a large bitmap's pixels live in.
// Fresh pixels are first touched row after row, and each first touch of a
// 4 KB page is a fault that costs more than what is written there (most of
// all in a virtual machine): in huge pages of 2 MB the kernel takes a
// five-hundredth of the faults, and pages asked for at once take none.
#pragma once

struct BITMAP;

namespace MAS {

// Asks for the pixels of memory bitmap `b` to be backed by huge pages where
// the system has them; with `now`, to be mapped at once instead of at their
// first touch. A system that refuses leaves them to the faults, as before.
void AdviseHugePixelPages(BITMAP* b, bool now);

}  // namespace MAS
