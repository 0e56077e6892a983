// SkewHeap -- a self-adjusting heap of events whose nodes come from blocks
// of many and are reused. The merge is a loop, so a queue of millions of
// events needs no deep stack.

#include "kernel/SkewHeap.h"

#include <iostream>

namespace tessarel {

static const int eventsPerBlock = 4096;

SkewHeap::~SkewHeap() {
    for (int b = 0; b < numberOfBlocks; b++) delete[] blocks[b];
    delete[] blocks;
    root = nullptr;
}

void SkewHeap::addBlock() {
    if (numberOfBlocks == blockRoom) {
        blockRoom = blockRoom ? 2 * blockRoom : 16;
        Event** grown = new Event*[blockRoom];
        for (int b = 0; b < numberOfBlocks; b++) grown[b] = blocks[b];
        delete[] blocks;
        blocks = grown;
    }
    Event* block = new Event[eventsPerBlock];
    blocks[numberOfBlocks++] = block;
    for (int i = 0; i < eventsPerBlock; i++) {
        block[i].lptr = freeNodes;
        freeNodes = &block[i];
    }
}

void SkewHeap::traverse(Event* ptr) {
    if (!ptr) return;
    ptr->printEvent();
    std::cerr << " down-left";
    traverse(ptr->lptr);
    std::cerr << " up";
    std::cerr << " down-right";
    traverse(ptr->rptr);
    std::cerr << " up";
}

void SkewHeap::print() {
    traverse(root);
    std::cerr << std::endl;
}

}  // namespace tessarel
