// Medians and the printed table. A run's value is a number (ms or MB), an Outcome (timeout,
// refused, ...), or an Error (the figure failed); non-numbers sort after every number.
import { Outcome } from './launch.mjs';

const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);

/** The median run: a number, or the Outcome / Error that sits in the middle. */
export function medianOf(values) {
  if (!values.length) return undefined;
  const sorted = [...values].sort((a, b) => (isNumber(a) ? a : Infinity) - (isNumber(b) ? b : Infinity));
  const mid = sorted.length >> 1;
  if (sorted.length % 2 || !isNumber(sorted[mid - 1]) || !isNumber(sorted[mid])) return sorted[mid];
  return (sorted[mid - 1] + sorted[mid]) / 2;
}

const describe = (v) => {
  if (v instanceof Outcome) return v.detail ? `${v.kind}: ${v.detail}` : v.kind;
  if (v instanceof Error) return `error: ${String(v.message).split('\n')[0].slice(0, 80)}`;
  return String(v);
};

export const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
export const millis = (ms) => `${ms < 10 ? ms.toFixed(1) : Math.round(ms)} ms`;
export const megabytes = (mb) => `${Math.round(mb)} MB`;

/** A cell: the median, formatted, with how many runs gave no number. */
export function cell(values, format) {
  if (!values || !values.length) return '—';
  const median = medianOf(values);
  const missing = values.filter((v) => !isNumber(v)).length;
  if (!isNumber(median)) return describe(median);
  return missing ? `${format(median)} (${missing} of ${values.length}: ${describe(values.find((v) => !isNumber(v)))})` : format(median);
}

/** Every run's value, for the details below the table. */
export function runsOf(values, format) {
  return (values ?? []).map((v) => (isNumber(v) ? format(v) : describe(v))).join(', ');
}

/** Prints a Markdown table with the column widths padded for a terminal. */
export function printTable(header, rows) {
  const widths = header.map((_, i) => Math.max(...[header, ...rows].map((r) => String(r[i]).length)));
  const line = (r) => `| ${r.map((c, i) => String(c).padEnd(widths[i])).join(' | ')} |`;
  console.log(line(header));
  console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
  for (const r of rows) console.log(line(r));
}
