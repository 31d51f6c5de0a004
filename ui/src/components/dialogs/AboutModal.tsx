import iconUrl from '@/assets/icon-128.png';
import { APP_VERSION, SITE_URL } from '@/config';
import { opener } from '@/platform';
import { DialogFrame } from './DialogFrame';

export interface AboutModalProps {
  onClose: () => void;
}

function openSite(): void {
  opener.openUrl(SITE_URL).catch((error: unknown) => console.error('Failed to open URL:', error));
}

export function AboutModal({ onClose }: AboutModalProps) {
  return (
    <DialogFrame title="About Penwick" onClose={onClose} panelClassName="w-[320px]">
      <div className="flex flex-col items-center gap-4 px-6 py-8">
        <button
          type="button"
          onClick={openSite}
          className="font-semibold underline text-center cursor-pointer transition-colors text-blue-500 hover:text-blue-400"
        >
          Penwick - The Markdown Editor
        </button>
        <img src={iconUrl} alt="Penwick icon" width={128} height={128} className="w-32 h-32" />
        <p className="text-sm text-[var(--color-subtext1)]">Version {APP_VERSION}</p>
      </div>
    </DialogFrame>
  );
}
