// SkewHeap -- the queue of pending signal changes, ordered by time.
// Owns its nodes. Filled by the transition code, drained by the run loop.
// The exact merge rules fix the order in which events of equal time come out.
#ifndef TESSAREL_SKEWHEAP_H
#define TESSAREL_SKEWHEAP_H

#include "Event.h"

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
        *node = qe;
        root = merge(root, node);
        length++;
    }
    int isEmpty() const { return root == nullptr; }
    Event min() const { return *root; }  // copy of the earliest event; queue not empty
    void removeMin() {  // drops the earliest event; queue not empty
        Event* old = root;
        root = merge(old->rptr, old->lptr);
        old->lptr = freeNodes;
        freeNodes = old;
        length--;
    }
    int getLength() const { return length; }
    // Merges two heaps and returns the new top; on equal times h1 stays on top.
    static Event* merge(Event* h1, Event* h2);
    void print();                // whole heap on standard error
    void traverse(Event* ptr);   // one subtree on standard error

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

#endif
