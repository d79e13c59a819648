#pragma once
// Heap allocations made by this benchmark executable so far: operator new is replaced in
// AllocationCount.cpp, once for every benchmark of the folder.
long long AllocationCount();
