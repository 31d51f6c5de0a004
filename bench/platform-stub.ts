// Stands in for the page's platform module inside the bench bundle: the real one takes over the
// page's event inbox when loaded.
export function convertFileSrc(path: string, protocol = 'asset'): string {
  return `${protocol}://localhost/${encodeURIComponent(path)}`;
}
