import { opener } from '@/platform';
import { useUpdateStore } from '@/stores/updateStore';

export function UpdateLink() {
  const downloadUrl = useUpdateStore((s) => s.downloadUrl);
  const open = () => {
    opener.openUrl(downloadUrl).catch((error: unknown) => console.error('Failed to open URL:', error));
  };
  return (
    <button
      type="button"
      data-testid="update-available-link"
      onClick={open}
      className="underline cursor-pointer transition-opacity hover:opacity-80 text-[var(--color-yellow)]"
    >
      Update available
    </button>
  );
}
