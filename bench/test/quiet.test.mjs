// The bench's own arithmetic: when the process tree counts as quiet, and the medians it prints.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { TreeWatcher } from '../lib/proc.mjs';
import { Outcome } from '../lib/launch.mjs';
import { cell, medianOf, seconds } from '../lib/table.mjs';

/** A watcher that samples nothing itself, holding the given CPU samples ([ms after 0, cpu ms]). */
async function quietOf(samples, after = 0) {
  const watcher = new TreeWatcher(async () => null);
  watcher.samples = samples.map(([at, cpuMs]) => ({ at, cpuMs, rssMb: 0 }));
  try {
    const quiet = await watcher.quietAfter(after, { timeoutMs: 150 });
    return quiet && quiet.at;
  } finally {
    await watcher.stop();
  }
}

test('the tree is quiet from the first sample after which CPU grew by at most two ticks in 500 ms', async () => {
  const cases = [
    { name: 'busy, then idle', samples: [[0, 0], [250, 200], [500, 400], [750, 410], [1000, 420], [1250, 430]], quiet: 500 },
    { name: 'sparse samples still span the window', samples: [[0, 0], [900, 500], [1800, 505], [2700, 510]], quiet: 900 },
    { name: 'never idle', samples: [[0, 0], [300, 100], [600, 200], [900, 300]], quiet: null },
    { name: 'idle but the window not complete yet', samples: [[0, 0], [200, 0], [400, 0]], quiet: null },
  ];
  for (const { name, samples, quiet } of cases) assert.equal(await quietOf(samples), quiet, name);
});

test('quiet is only looked for after the given moment', async () => {
  const samples = [[0, 0], [500, 0], [1000, 300], [1500, 600], [2000, 600], [2500, 600]];
  assert.equal(await quietOf(samples, 0), 0);
  assert.equal(await quietOf(samples, 800), 1500);
});

test('medians put timeouts after every number', () => {
  const timeout = new Outcome('timeout');
  assert.equal(medianOf([3, 1, 2]), 2);
  assert.equal(medianOf([4, 1, 3, 2]), 2.5);
  assert.equal(medianOf([timeout, 1, 2]), 2);
  assert.equal(medianOf([timeout, timeout, 2]), timeout);
  assert.equal(cell([1000, 3000, timeout], seconds), '3.00 s (1 of 3: timeout)');
  assert.equal(cell([timeout, new Outcome('timeout'), 5], seconds), 'timeout');
  assert.equal(cell([], seconds), '—');
});
