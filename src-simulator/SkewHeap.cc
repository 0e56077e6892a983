// SkewHeap -- a self-adjusting heap of individually allocated events.
// The merge is a loop, so a queue of millions of events needs no deep stack.

#include "SkewHeap.h"

#include <iostream>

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

// The recursive rules, unrolled. Each step picks the top of the two heaps,
// which takes the place that `slot` points to; when the top has a left
// child, its old left child becomes its right child and its new left child
// is the merge of its old right subtree with the other heap, which the next
// step computes into that left slot. The shapes are exactly those of
//   merge(h1, h2) = h1 with left = merge(h1.right, h2), right = h1.left.
Event* SkewHeap::merge(Event* h1, Event* h2) {
    Event* top = nullptr;
    Event** slot = &top;
    for (;;) {
        if (!h1) {
            *slot = h2;
            break;
        }
        if (!h2) {
            *slot = h1;
            break;
        }
        // Here h1 must hold the smaller time; on a tie h1 stays on top, which
        // fixes the order of equal-time events.
        if (h2->time < h1->time) {
            Event* t = h1;
            h1 = h2;
            h2 = t;
        }
        *slot = h1;
        Event* lchild = h1->lptr;
        if (!lchild) {
            h1->lptr = h2;
            break;
        }
        Event* right = h1->rptr;
        h1->rptr = lchild;
        slot = &h1->lptr;
        h1 = right;
    }
    return top;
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
