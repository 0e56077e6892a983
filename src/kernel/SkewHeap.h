// SkewHeap -- the queue of pending signal changes, ordered by time.
// Owns its nodes. Filled by the transition code, drained by the run loop.
// The exact merge rules fix the order in which events of equal time come out.
#ifndef TESSAREL_KERNEL_SKEW_HEAP_H
#define TESSAREL_KERNEL_SKEW_HEAP_H

#include <cassert>

#include "kernel/Event.h"

class SkewHeap {
public:
    Event* root;  // earliest event; null when empty
    int length;   // number of events queued

    SkewHeap()
        : root(nullptr), length(0), freeNodes(nullptr), blocks(nullptr), numberOfBlocks(0),
          blockRoom(0) {}
    ~SkewHeap();
    void add(Event qe) {  // queues a copy of qe
        Event* node = newNode();
        // Field by field: a copy of the whole object goes through the stack.
        node->lptr = nullptr;
        node->rptr = nullptr;
        node->time = qe.time;
        node->eventType = qe.eventType;
        node->signalSerialNumber = qe.signalSerialNumber;
        node->sigValue = qe.sigValue;
        root = merge(root, node);
        length++;
    }
    int isEmpty() const { return root == nullptr; }
    Event min() const {  // copy of the earliest event; queue not empty
        assert(root && "SkewHeap::min on an empty queue");
        return *root;
    }
    void removeMin() {  // drops the earliest event; queue not empty
        assert(root && "SkewHeap::removeMin on an empty queue");
        Event* old = root;
        root = merge(old->rptr, old->lptr);
        old->lptr = freeNodes;
        freeNodes = old;
        length--;
    }
    int getLength() const { return length; }
    // Merges two heaps and returns the new top; on equal times h1 stays on top.
    static Event* merge(Event* h1, Event* h2);
    void print();               // whole heap on standard error
    void traverse(Event* ptr);  // one subtree on standard error

private:
    // Nodes come from blocks of many, and a released node is kept for the
    // next add: the queue's traffic costs no allocation per event.
    Event* freeNodes;    // released nodes, linked through lptr; null when none
    Event** blocks;      // every block allocated, released by the destructor
    int numberOfBlocks;  // entries used in blocks
    int blockRoom;       // entries blocks has room for
    Event* newNode() {
        if (!freeNodes) addBlock();
        Event* node = freeNodes;
        freeNodes = node->lptr;
        return node;
    }
    void addBlock();  // a block of free nodes
    SkewHeap(const SkewHeap&) = delete;
    SkewHeap& operator=(const SkewHeap&) = delete;
};

// The recursive rules, unrolled. Each step picks the top of the two heaps,
// which takes the place that `slot` points to; when the top has a left
// child, its old left child becomes its right child and its new left child
// is the merge of its old right subtree with the other heap, which the next
// step computes into that left slot. The shapes are exactly those of
//   merge(h1, h2) = h1 with left = merge(h1.right, h2), right = h1.left.
inline Event* SkewHeap::merge(Event* h1, Event* h2) {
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

#endif
