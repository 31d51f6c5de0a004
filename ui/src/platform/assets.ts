/** Turns an absolute file path into a URL that the shell's asset scheme serves. */
export function convertFileSrc(path: string, protocol = 'asset'): string {
  return `${protocol}://localhost/${encodeURIComponent(path)}`;
}
