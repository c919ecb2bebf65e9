<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CamWindow</name>
    <message>
        <source>等待地面站打开摄像头...</source>
        <translation>Waiting for the ground station to open the camera...</translation>
    </message>
    <message>
        <source>图像参数设置</source>
        <translation>Image settings</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>曝光</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>此图像源没有可调参数</source>
        <translation>This image source has no adjustable settings</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>请将飞行器水平稳定放置，然后点击确定。</source>
        <translation>Place the craft level and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器机头朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, nose up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器左侧朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, left side up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器右侧朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, right side up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器机尾朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, tail up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器背面朝上水平稳定放置，然后点击确定。</source>
        <translation>Place the craft level, upside down, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>传感器六面校准:%1</source>
        <translation>Six-face sensor calibration: %1</translation>
    </message>
    <message>
        <source>您加载的是自定义固件！</source>
        <translation>You loaded a custom firmware!</translation>
    </message>
    <message>
        <source>请先载入固件！</source>
        <translation>Load a firmware first!</translation>
    </message>
    <message>
        <source>%1/%2 帧 %3%</source>
        <translation>%1/%2 frames %3%</translation>
    </message>
</context>
<context>
    <name>CommandSender</name>
    <message>
        <source>等待校验数据超时，重试%1</source>
        <translation>Timed out waiting for the acknowledgement, retry %1</translation>
    </message>
    <message>
        <source>校验出错，重试%1</source>
        <translation>Checksum error, retry %1</translation>
    </message>
    <message>
        <source>发送失败!</source>
        <translation>Send failed!</translation>
    </message>
    <message>
        <source>发送PID数据帧%1....</source>
        <translation>Sending PID frame %1...</translation>
    </message>
    <message>
        <source>PID数据帧%1发送成功！</source>
        <translation>PID frame %1 sent!</translation>
    </message>
</context>
<context>
    <name>DocumentOpener</name>
    <message>
        <source>找不到文件 %1（已查找：%2）。请重新安装地面站程序。</source>
        <translation>File %1 not found (searched: %2). Please reinstall the ground station.</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>没有可以打开 %1 的程序，文件已保存在 %2。</source>
        <translation>No program can open %1; the file was saved in %2.</translation>
    </message>
</context>
<context>
    <name>FirmwareImage</name>
    <message>
        <source>未知硬件</source>
        <translation>Unknown hardware</translation>
    </message>
    <message>
        <source>其他硬件</source>
        <translation>Other hardware</translation>
    </message>
    <message>
        <source>ZYRTarn微型四轴</source>
        <translation>ZYRTarn micro quad</translation>
    </message>
    <message>
        <source>ZYRBrio微型六轴</source>
        <translation>ZYRBrio micro hexa</translation>
    </message>
    <message>
        <source>ZYR微型八轴</source>
        <translation>ZYR micro octo</translation>
    </message>
    <message>
        <source>ZYRVell飞控</source>
        <translation>ZYRVell flight controller</translation>
    </message>
    <message>
        <source>ZYR平衡车</source>
        <translation>ZYR balancing car</translation>
    </message>
    <message>
        <source>ZYR数传</source>
        <translation>ZYR radio link</translation>
    </message>
    <message>
        <source>ZYR无线定位模块</source>
        <translation>ZYR wireless positioning module</translation>
    </message>
    <message>
        <source>适用硬件名称：%1</source>
        <translation>Target hardware: %1</translation>
    </message>
    <message>
        <source>固件名称：%1</source>
        <translation>Firmware name: %1</translation>
    </message>
    <message>
        <source>适用硬件版本：%1</source>
        <translation>Target hardware version: %1</translation>
    </message>
    <message>
        <source>固件版本：%1</source>
        <translation>Firmware version: %1</translation>
    </message>
    <message>
        <source>适用硬件名称：无</source>
        <translation>Target hardware: none</translation>
    </message>
    <message>
        <source>适用硬件版本：无</source>
        <translation>Target hardware version: none</translation>
    </message>
    <message>
        <source>固件版本：无</source>
        <translation>Firmware version: none</translation>
    </message>
    <message>
        <source>固件大小：%1</source>
        <translation>Firmware size: %1</translation>
    </message>
    <message>
        <source>所选固件适用于“%1”，而当前连接的设备是“%2”。硬件不匹配的固件可能使设备无法正常工作，确定要写入该固件吗？</source>
        <translation>The selected firmware is for &quot;%1&quot;, but the connected device is &quot;%2&quot;. Firmware for other hardware may keep the device from working properly. Write this firmware anyway?</translation>
    </message>
</context>
<context>
    <name>FlashTool</name>
    <message>
        <source>烧写工具的子进程可能在停止后继续运行</source>
        <translation>Child processes of the flash tool may keep running after it stops</translation>
    </message>
    <message>
        <source>无法启动烧写工具%1：%2</source>
        <translation>Cannot start the flash tool %1: %2</translation>
    </message>
    <message>
        <source>未找到烧写工具：请安装SEGGER J-Link软件包（J-Link Commander），或安装OpenOCD（Debian/Ubuntu：sudo apt-get install openocd）。</source>
        <translation>No flash tool found: install the SEGGER J-Link software pack (J-Link Commander), or install OpenOCD (Debian/Ubuntu: sudo apt-get install openocd).</translation>
    </message>
    <message>
        <source>烧写工具仍在运行，请等待它结束。</source>
        <translation>The flash tool is still running, wait for it to end.</translation>
    </message>
    <message>
        <source>J-Link Commander无法接受这个文件路径：%1</source>
        <translation>J-Link Commander cannot take this file path: %1</translation>
    </message>
    <message>
        <source>无法写入烧写脚本%1：%2</source>
        <translation>Cannot write the flash script %1: %2</translation>
    </message>
    <message>
        <source>使用J-Link Commander烧写：%1</source>
        <translation>Flashing with J-Link Commander: %1</translation>
    </message>
    <message>
        <source>OpenOCD无法接受这个文件路径：%1</source>
        <translation>OpenOCD cannot take this file path: %1</translation>
    </message>
    <message>
        <source>未找到J-Link Commander，使用OpenOCD烧写：%1</source>
        <translation>J-Link Commander not found, flashing with OpenOCD: %1</translation>
    </message>
    <message>
        <source>（烧写工具输出的这一行超过%1字节，其余部分不再显示）</source>
        <translation>(this line of the flash tool&apos;s output is over %1 bytes; the rest is not shown)</translation>
    </message>
    <message>
        <source>烧写工具没有任何输出</source>
        <translation>The flash tool printed nothing</translation>
    </message>
    <message>
        <source>烧写工具最后%1行输出（共%2行，较早的%3行已不再保留）：</source>
        <translation>Last %1 lines of the flash tool&apos;s output (%2 lines in all, the %3 earlier ones are no longer kept):</translation>
    </message>
    <message>
        <source>烧写工具最后%1行输出：</source>
        <translation>Last %1 lines of the flash tool&apos;s output:</translation>
    </message>
</context>
<context>
    <name>FlashVerdict</name>
    <message>
        <source>连接失败：%1</source>
        <translation>connection failed: %1</translation>
    </message>
    <message>
        <source>烧写工具报告错误：%1</source>
        <translation>the flash tool reported an error: %1</translation>
    </message>
    <message>
        <source>烧写工具的输出中没有下载固件的记录</source>
        <translation>no firmware download in the flash tool&apos;s output</translation>
    </message>
    <message>
        <source>下载固件后没有得到“O.K.”确认</source>
        <translation>no &quot;O.K.&quot; after the firmware download</translation>
    </message>
    <message>
        <source>烧写工具的输出中没有“** Programming Finished **”</source>
        <translation>no &quot;** Programming Finished **&quot; in the flash tool&apos;s output</translation>
    </message>
    <message>
        <source>烧写工具的输出中没有“** Verified OK **”</source>
        <translation>no &quot;** Verified OK **&quot; in the flash tool&apos;s output</translation>
    </message>
    <message>
        <source>超过%1秒仍未结束，已强行结束烧写工具</source>
        <translation>still running after %1 s, the flash tool was killed</translation>
    </message>
    <message>
        <source>超过%1毫秒仍未结束，已强行结束烧写工具</source>
        <translation>still running after %1 ms, the flash tool was killed</translation>
    </message>
    <message>
        <source>已按“停止烧写”强行结束烧写工具</source>
        <translation>the flash tool was killed with &quot;Stop flashing&quot;</translation>
    </message>
    <message>
        <source>烧写工具异常结束；%1</source>
        <translation>the flash tool ended abnormally; %1</translation>
    </message>
    <message>
        <source>烧写工具异常结束</source>
        <translation>the flash tool ended abnormally</translation>
    </message>
    <message>
        <source>退出码%1；%2</source>
        <translation>exit code %1; %2</translation>
    </message>
    <message>
        <source>退出码%1</source>
        <translation>exit code %1</translation>
    </message>
    <message>
        <source>烧写完成</source>
        <translation>Flashing done</translation>
    </message>
    <message>
        <source>烧写失败（%1）</source>
        <translation>Flashing failed (%1)</translation>
    </message>
</context>
<context>
    <name>FrameEditor</name>
    <message>
        <source>功能码：%1</source>
        <translation>Function code: %1</translation>
    </message>
</context>
<context>
    <name>FrameLayouts</name>
    <message>
        <source>硬件类型</source>
        <translation>Hardware type</translation>
    </message>
    <message>
        <source>÷100，为0时不更新</source>
        <translation>÷100, not updated when 0</translation>
    </message>
    <message>
        <source>ANGLE_X（横滚）</source>
        <translation>ANGLE_X (roll)</translation>
    </message>
    <message>
        <source>ANGLE_Y（俯仰）</source>
        <translation>ANGLE_Y (pitch)</translation>
    </message>
    <message>
        <source>ANGLE_Z（航向）</source>
        <translation>ANGLE_Z (yaw)</translation>
    </message>
    <message>
        <source>飞行模式</source>
        <translation>Flight mode</translation>
    </message>
    <message>
        <source>0 上锁，1 解锁</source>
        <translation>0 disarmed, 1 armed</translation>
    </message>
    <message>
        <source>原始整数</source>
        <translation>Raw integer</translation>
    </message>
    <message>
        <source>通道值</source>
        <translation>Channel value</translation>
    </message>
    <message>
        <source>定位状态</source>
        <translation>Fix status</translation>
    </message>
    <message>
        <source>卫星数</source>
        <translation>Satellites</translation>
    </message>
    <message>
        <source>Lng（经度）</source>
        <translation>Lng (longitude)</translation>
    </message>
    <message>
        <source>Lat（纬度）</source>
        <translation>Lat (latitude)</translation>
    </message>
    <message>
        <source>RtA（返航方位）</source>
        <translation>RtA (bearing to home)</translation>
    </message>
    <message>
        <source>÷100，伏</source>
        <translation>÷100, volts</translation>
    </message>
    <message>
        <source>÷100，安</source>
        <translation>÷100, amps</translation>
    </message>
    <message>
        <source>输出值</source>
        <translation>Output value</translation>
    </message>
    <message>
        <source>（保留）</source>
        <translation>(reserved)</translation>
    </message>
    <message>
        <source>不读取</source>
        <translation>Not read</translation>
    </message>
    <message>
        <source>模式编号</source>
        <translation>Mode number</translation>
    </message>
    <message>
        <source>基站连接位</source>
        <translation>Anchor link bits</translation>
    </message>
    <message>
        <source>整数</source>
        <translation>Integer</translation>
    </message>
    <message>
        <source>消息号</source>
        <translation>Message ID</translation>
    </message>
    <message>
        <source>结果码</source>
        <translation>Result code</translation>
    </message>
    <message>
        <source>功能码</source>
        <translation>Function code</translation>
    </message>
    <message>
        <source>所收帧的功能码</source>
        <translation>Function code of the received frame</translation>
    </message>
    <message>
        <source>所收帧的校验和</source>
        <translation>Checksum of the received frame</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>PID回读：每帧三组，每组P、I、D（帧n为第3n-2至3n组）</source>
        <translation>PID read-back: three groups per frame, each P, I, D (frame n holds groups 3n-2 to 3n)</translation>
    </message>
    <message>
        <source>硬件类型与版本</source>
        <translation>Hardware type and versions</translation>
    </message>
    <message>
        <source>姿态角、融合高度、飞行模式、解锁状态</source>
        <translation>Attitude angles, fused altitude, flight mode, arm state</translation>
    </message>
    <message>
        <source>加速度计、陀螺仪、磁罗盘原始值</source>
        <translation>Raw accelerometer, gyro and compass values</translation>
    </message>
    <message>
        <source>十个接收机通道</source>
        <translation>Ten receiver channels</translation>
    </message>
    <message>
        <source>定位状态、卫星数、经纬度、返航方位</source>
        <translation>Fix status, satellites, longitude and latitude, bearing to home</translation>
    </message>
    <message>
        <source>电池电压与电流</source>
        <translation>Battery voltage and current</translation>
    </message>
    <message>
        <source>八路电机输出</source>
        <translation>Eight motor outputs</translation>
    </message>
    <message>
        <source>气压高度与超声波高度</source>
        <translation>Barometric and ultrasonic altitude</translation>
    </message>
    <message>
        <source>飞行模式开关分配</source>
        <translation>Flight mode switch assignment</translation>
    </message>
    <message>
        <source>X、Y、Z方向速度</source>
        <translation>Speed along X, Y and Z</translation>
    </message>
    <message>
        <source>定位基站状态、四个基站距离、两个高度</source>
        <translation>Anchor status, four anchor distances, two altitudes</translation>
    </message>
    <message>
        <source>定位模块的位置X、Y、Z</source>
        <translation>Position X, Y, Z of the positioning module</translation>
    </message>
    <message>
        <source>消息：消息号与结果码（校准完成、设置已保存）</source>
        <translation>Message: message ID and result code (calibration done, settings saved)</translation>
    </message>
    <message>
        <source>应答：回显的功能码与校验和</source>
        <translation>Acknowledgement: echoed function code and checksum</translation>
    </message>
    <message>
        <source>升级引导程序的应答</source>
        <translation>Reply of the upgrade bootloader</translation>
    </message>
</context>
<context>
    <name>HelpPdf</name>
    <message>
        <source>ZYR科创地面站</source>
        <translation>ZYR ground station</translation>
    </message>
</context>
<context>
    <name>HidDescriptor</name>
    <message>
        <source>HID设备声明的报告过长（%1字节，最多%2字节），无法打开</source>
        <translation>The HID device declares too long a report (%1 bytes, at most %2 bytes): cannot open it</translation>
    </message>
</context>
<context>
    <name>HidDevices</name>
    <message>
        <source>ZYRTarn四轴</source>
        <translation>ZYRTarn quad</translation>
    </message>
    <message>
        <source>ZYRBrio六轴</source>
        <translation>ZYRBrio hexa</translation>
    </message>
    <message>
        <source>ZYR八轴</source>
        <translation>ZYR octo</translation>
    </message>
    <message>
        <source>ZYRVell飞控</source>
        <translation>ZYRVell flight controller</translation>
    </message>
    <message>
        <source>ZYR数传</source>
        <translation>ZYR radio link</translation>
    </message>
    <message>
        <source>ZYR遥控</source>
        <translation>ZYR remote control</translation>
    </message>
    <message>
        <source>ZYR无线定位模块</source>
        <translation>ZYR wireless positioning module</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>%1 保存失败</source>
        <translation>Saving %1 failed</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>打开连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>串口打开失败...</source>
        <translation>Failed to open the serial port...</translation>
    </message>
    <message>
        <source>发送失败,请检查串口!!</source>
        <translation>Send failed, check the serial port!!</translation>
    </message>
    <message>
        <source>发送失败,请检查连接!!</source>
        <translation>Send failed, check the connection!!</translation>
    </message>
    <message>
        <source>UDP发送失败:</source>
        <translation>UDP send failed:</translation>
    </message>
    <message>
        <source>开始记录原始数据: </source>
        <translation>Recording raw data: </translation>
    </message>
    <message>
        <source>记录原始数据失败, 已停止记录: </source>
        <translation>Raw data recording failed and stopped: </translation>
    </message>
</context>
<context>
    <name>LocalSocketNames</name>
    <message>
        <source>无法检查 %1：%2</source>
        <translation>Cannot check %1: %2</translation>
    </message>
    <message>
        <source>%1 是符号链接</source>
        <translation>%1 is a symbolic link</translation>
    </message>
    <message>
        <source>%1 不是文件夹</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>%1 不属于当前用户</source>
        <translation>%1 does not belong to the current user</translation>
    </message>
    <message>
        <source>%1 的权限为 %2，应为 700</source>
        <translation>%1 has permissions %2, should be 700</translation>
    </message>
    <message>
        <source>无法创建 %1：%2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
</context>
<context>
    <name>LogPanel</name>
    <message>
        <source>ZYR淘宝</source>
        <translation>ZYR shop</translation>
    </message>
    <message>
        <source>ZYR官网</source>
        <translation>ZYR website</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>日志超过%1行，较早的行已移除。</source>
        <translation>The log is over %1 lines; older lines were removed.</translation>
    </message>
</context>
<context>
    <name>MarqueeLabel</name>
    <message>
        <source>ZYR广告条</source>
        <translation>ZYR banner</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>%1（×%2）</source>
        <translation>%1 (×%2)</translation>
    </message>
</context>
<context>
    <name>ModuleSettings</name>
    <message>
        <source>串口速率“%1”不是有效的整数，设置未写入！</source>
        <translation>Baud rate &quot;%1&quot; is not a valid integer, the settings were not written!</translation>
    </message>
</context>
<context>
    <name>PageDock</name>
    <message>
        <source>其他功能</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>PageTable</name>
    <message>
        <source>基本收发</source>
        <translation>Basic RX/TX</translation>
    </message>
    <message>
        <source>ZYR地面站-基本收发</source>
        <translation>ZYR ground station - Basic RX/TX</translation>
    </message>
    <message>
        <source>高级收码</source>
        <translation>Advanced RX</translation>
    </message>
    <message>
        <source>ZYR地面站-高级收码</source>
        <translation>ZYR ground station - Advanced RX</translation>
    </message>
    <message>
        <source>数据波形</source>
        <translation>Waveforms</translation>
    </message>
    <message>
        <source>ZYR地面站-波形显示</source>
        <translation>ZYR ground station - Waveforms</translation>
    </message>
    <message>
        <source>飞控状态</source>
        <translation>FC status</translation>
    </message>
    <message>
        <source>ZYR地面站-飞控状态</source>
        <translation>ZYR ground station - FC status</translation>
    </message>
    <message>
        <source>飞控设置</source>
        <translation>FC settings</translation>
    </message>
    <message>
        <source>ZYR地面站-飞控设置</source>
        <translation>ZYR ground station - FC settings</translation>
    </message>
    <message>
        <source>固件烧写</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>无线定位</source>
        <translation>Positioning</translation>
    </message>
    <message>
        <source>ZYR数传</source>
        <translation>ZYR radio link</translation>
    </message>
    <message>
        <source>飞行控制</source>
        <translation>Flight control</translation>
    </message>
    <message>
        <source>ZYR地面站-摇杆控制</source>
        <translation>ZYR ground station - Joystick control</translation>
    </message>
    <message>
        <source>帮助信息</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>关闭控制台</source>
        <translation>Console closed</translation>
    </message>
</context>
<context>
    <name>ProgramSettingsPage</name>
    <message>
        <source>通信连接设置</source>
        <translation>Link settings</translation>
    </message>
    <message>
        <source>连接方式</source>
        <translation>Link type</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>TCP设置</source>
        <translation>TCP settings</translation>
    </message>
    <message>
        <source>IP：</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>UDP设置</source>
        <translation>UDP settings</translation>
    </message>
    <message>
        <source>目标IP：</source>
        <translation>Target IP:</translation>
    </message>
    <message>
        <source>目标Port：</source>
        <translation>Target port:</translation>
    </message>
    <message>
        <source>本地Port：</source>
        <translation>Local port:</translation>
    </message>
    <message>
        <source>USB_HID设置</source>
        <translation>USB_HID settings</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>VID：</source>
        <translation>VID:</translation>
    </message>
    <message>
        <source>PID：</source>
        <translation>PID:</translation>
    </message>
    <message>
        <source>设备：</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>硬件：</source>
        <translation>Hardware:</translation>
    </message>
    <message>
        <source>上位机设置</source>
        <translation>Host settings</translation>
    </message>
    <message>
        <source>数据校验</source>
        <translation>Data checksum</translation>
    </message>
    <message>
        <source>飞行控制</source>
        <translation>Flight control</translation>
    </message>
    <message>
        <source>视觉控制</source>
        <translation>Vision control</translation>
    </message>
    <message>
        <source>记录原始数据</source>
        <translation>Record raw data</translation>
    </message>
    <message>
        <source>3D模型</source>
        <translation>3D model</translation>
    </message>
    <message>
        <source>模型1</source>
        <translation>Model 1</translation>
    </message>
    <message>
        <source>模型2</source>
        <translation>Model 2</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow the system</translation>
    </message>
    <message>
        <source>下次启动地面站时生效</source>
        <translation>Takes effect the next time the station starts</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>通信协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>通信协议下位机示例代码</source>
        <translation>Device sample code</translation>
    </message>
    <message>
        <source>特别提醒</source>
        <translation>Important notes</translation>
    </message>
    <message>
        <source>上位机版本：V4.00</source>
        <translation>Host version: V4.00</translation>
    </message>
    <message>
        <source>上位机协议版本：V4.00</source>
        <translation>Host protocol version: V4.00</translation>
    </message>
    <message>
        <source>硬件名称：ZYRGS</source>
        <translation>Hardware name: ZYRGS</translation>
    </message>
    <message>
        <source>硬件版本：V0.00</source>
        <translation>Hardware version: V0.00</translation>
    </message>
    <message>
        <source>软件版本：V0.00</source>
        <translation>Software version: V0.00</translation>
    </message>
    <message>
        <source>软件协议版本：V0.00</source>
        <translation>Software protocol version: V0.00</translation>
    </message>
    <message>
        <source>读取下位机信息</source>
        <translation>Read device info</translation>
    </message>
</context>
<context>
    <name>ProtocolSheet</name>
    <message>
        <source>数传模块设置（读回与写入布局相同）</source>
        <translation>Radio link module settings (same layout read back and written)</translation>
    </message>
    <message>
        <source>1 主发送，0 主接收</source>
        <translation>1 main transmit, 0 main receive</translation>
    </message>
    <message>
        <source>1 启用串口</source>
        <translation>1 serial port enabled</translation>
    </message>
    <message>
        <source>串口速率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>0=2M，1=1M，2=250K</source>
        <translation>0=2M, 1=1M, 2=250K</translation>
    </message>
    <message>
        <source>本地地址</source>
        <translation>Local address</translation>
    </message>
    <message>
        <source>对侧地址</source>
        <translation>Remote address</translation>
    </message>
    <message>
        <source>无线信道</source>
        <translation>Radio channel</translation>
    </message>
    <message>
        <source>重发次数</source>
        <translation>Retries</translation>
    </message>
    <message>
        <source>定位模块设置（读回与写入布局相同）</source>
        <translation>Positioning module settings (same layout read back and written)</translation>
    </message>
    <message>
        <source>2 基站，1 标签</source>
        <translation>2 anchor, 1 tag</translation>
    </message>
    <message>
        <source>0 FL，1 FR，2 BL，3 BR，4 ALT1，5 ALT2</source>
        <translation>0 FL, 1 FR, 2 BL, 3 BR, 4 ALT1, 5 ALT2</translation>
    </message>
    <message>
        <source>÷100，米</source>
        <translation>÷100, m</translation>
    </message>
    <message>
        <source>定位模块高级设置（读回与写入布局相同）</source>
        <translation>Positioning module advanced settings (same layout read back and written)</translation>
    </message>
    <message>
        <source>位0 FL，1 FR，2 BL，3 BR，4 ALT1，5 ALT2</source>
        <translation>Bit 0 FL, 1 FR, 2 BL, 3 BR, 4 ALT1, 5 ALT2</translation>
    </message>
    <message>
        <source>1 启用惯性融合</source>
        <translation>1 inertial fusion enabled</translation>
    </message>
    <message>
        <source>输出报文</source>
        <translation>Output reports</translation>
    </message>
    <message>
        <source>位0 测距，1 测距差分，2 位置，3 位置差分</source>
        <translation>Bit 0 distances, 1 distance diff., 2 position, 3 position diff.</translation>
    </message>
    <message>
        <source>用户帧：字段由“高级收码”页的用户帧表定义（见“用户帧类型”）</source>
        <translation>User frame: fields defined by the user-frame table of the &quot;Advanced RX&quot; page (see &quot;User frame types&quot;)</translation>
    </message>
    <message>
        <source>帧格式</source>
        <translation>Frame format</translation>
    </message>
    <message>
        <source>偏移</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>字段</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>取值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>帧头1</source>
        <translation>Head 1</translation>
    </message>
    <message>
        <source>帧头2</source>
        <translation>Head 2</translation>
    </message>
    <message>
        <source>%1：下位机到上位机；%2：上位机到下位机</source>
        <translation>%1: device to ground station; %2: ground station to device</translation>
    </message>
    <message>
        <source>功能码</source>
        <translation>Function code</translation>
    </message>
    <message>
        <source>见“下位机到上位机”“上位机到下位机”两表</source>
        <translation>See the sheets &quot;Device to ground station&quot; and &quot;Ground station to device&quot;</translation>
    </message>
    <message>
        <source>数据字节数；下位机帧最多 %1 字节</source>
        <translation>Number of data bytes; a device frame has at most %1 bytes</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>多字节数值高字节在前（大端），有符号数为补码</source>
        <translation>Multi-byte values high byte first (big-endian), signed values in two&apos;s complement</translation>
    </message>
    <message>
        <source>从帧头1到最后一个数据字节所有字节之和的低8位</source>
        <translation>Low 8 bits of the sum of all bytes from head 1 to the last data byte</translation>
    </message>
    <message>
        <source>例：读取版本信息命令 AA AF 02 01 A0 FC（0xAA+0xAF+0x02+0x01+0xA0=0x1FC，取低8位0xFC）</source>
        <translation>Example: the read-version command AA AF 02 01 A0 FC (0xAA+0xAF+0x02+0x01+0xA0=0x1FC, low 8 bits 0xFC)</translation>
    </message>
    <message>
        <source>下位机到上位机</source>
        <translation>Device to ground station</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>读取字节</source>
        <translation>Bytes read</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>比例/说明</source>
        <translation>Scale/meaning</translation>
    </message>
    <message>
        <source>上位机到下位机</source>
        <translation>Ground station to device</translation>
    </message>
    <message>
        <source>一个命令字节：传感器校准（见“命令值”）</source>
        <translation>One command byte: sensor calibration (see &quot;Command values&quot;)</translation>
    </message>
    <message>
        <source>一个请求字节：读取PID、版本、模块设置，恢复默认（见“命令值”）</source>
        <translation>One request byte: read PID, version, module settings; restore defaults (see &quot;Command values&quot;)</translation>
    </message>
    <message>
        <source>摇杆的十个控制通道，每通道u16</source>
        <translation>The joystick&apos;s ten control channels, u16 each</translation>
    </message>
    <message>
        <source>每帧三组PID，每项u16；下位机以CHECK帧应答</source>
        <translation>Three PID sets per frame, u16 each; the device answers with a CHECK frame</translation>
    </message>
    <message>
        <source>视觉程序的目标标志、目标位置与距离</source>
        <translation>The vision program&apos;s target flags, target positions and distance</translation>
    </message>
    <message>
        <source>定位模块设置</source>
        <translation>Positioning module settings</translation>
    </message>
    <message>
        <source>定位模块高级设置</source>
        <translation>Positioning module advanced settings</translation>
    </message>
    <message>
        <source>数传模块设置</source>
        <translation>Radio link module settings</translation>
    </message>
    <message>
        <source>2 或 8</source>
        <translation>2 or 8</translation>
    </message>
    <message>
        <source>升级引导程序命令</source>
        <translation>Boot loader command</translation>
    </message>
    <message>
        <source>块长度+2</source>
        <translation>Block length+2</translation>
    </message>
    <message>
        <source>固件数据帧：块序号与一块固件数据</source>
        <translation>Firmware data frame: block number and one block of firmware data</translation>
    </message>
    <message>
        <source>命令值</source>
        <translation>Command values</translation>
    </message>
    <message>
        <source>作用</source>
        <translation>Purpose</translation>
    </message>
    <message>
        <source>加速度计校准</source>
        <translation>Accelerometer calibration</translation>
    </message>
    <message>
        <source>陀螺仪校准</source>
        <translation>Gyro calibration</translation>
    </message>
    <message>
        <source>磁罗盘校准</source>
        <translation>Compass calibration</translation>
    </message>
    <message>
        <source>气压计校准</source>
        <translation>Barometer calibration</translation>
    </message>
    <message>
        <source>退出六面校准</source>
        <translation>Exit 6-side calibration</translation>
    </message>
    <message>
        <source>六面校准第1面</source>
        <translation>6-side calibration, side 1</translation>
    </message>
    <message>
        <source>六面校准第2面</source>
        <translation>6-side calibration, side 2</translation>
    </message>
    <message>
        <source>六面校准第3面</source>
        <translation>6-side calibration, side 3</translation>
    </message>
    <message>
        <source>六面校准第4面</source>
        <translation>6-side calibration, side 4</translation>
    </message>
    <message>
        <source>六面校准第5面</source>
        <translation>6-side calibration, side 5</translation>
    </message>
    <message>
        <source>六面校准第6面</source>
        <translation>6-side calibration, side 6</translation>
    </message>
    <message>
        <source>请求PID表（PID1 .. PID6）</source>
        <translation>Request the PID table (PID1 .. PID6)</translation>
    </message>
    <message>
        <source>请求定位模块设置</source>
        <translation>Request the positioning module settings</translation>
    </message>
    <message>
        <source>请求数传模块设置</source>
        <translation>Request the radio link module settings</translation>
    </message>
    <message>
        <source>请求版本信息（VER帧应答）</source>
        <translation>Request version info (answered with a VER frame)</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>用户帧类型</source>
        <translation>User frame types</translation>
    </message>
    <message>
        <source>类型号</source>
        <translation>Type no.</translation>
    </message>
    <message>
        <source>字节数</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>无符号8位</source>
        <translation>Unsigned 8-bit</translation>
    </message>
    <message>
        <source>有符号16位，高字节在前</source>
        <translation>Signed 16-bit, high byte first</translation>
    </message>
    <message>
        <source>无符号16位，高字节在前</source>
        <translation>Unsigned 16-bit, high byte first</translation>
    </message>
    <message>
        <source>有符号32位，高字节在前</source>
        <translation>Signed 32-bit, high byte first</translation>
    </message>
    <message>
        <source>IEEE 754 单精度浮点，高字节在前</source>
        <translation>IEEE 754 single-precision float, high byte first</translation>
    </message>
    <message>
        <source>用户帧功能码 %1 .. %2，共 %3 帧；每帧最多 %4 个数值，按表中类型依次排列，填入 %5 个数据容器 USER_DATA。</source>
        <translation>User frame function codes %1 .. %2, %3 frames; each frame holds up to %4 values, one after another by the types in the table, filling the %5 data containers USER_DATA.</translation>
    </message>
</context>
<context>
    <name>ReplayBar</name>
    <message>
        <source>回放</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>记录文件 (*.zyrcap)</source>
        <translation>Capture file (*.zyrcap)</translation>
    </message>
    <message>
        <source>开始回放</source>
        <translation>Start replay</translation>
    </message>
    <message>
        <source>最快</source>
        <translation>Fastest</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>打开记录文件</source>
        <translation>Open capture file</translation>
    </message>
    <message>
        <source>记录文件 (*.zyrcap);;所有文件 (*)</source>
        <translation>Capture files (*.zyrcap);;All files (*)</translation>
    </message>
    <message>
        <source>停止回放</source>
        <translation>Stop replay</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
</context>
<context>
    <name>ReplayLink</name>
    <message>
        <source>回放</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>回放中，不发送</source>
        <translation>Replaying, nothing is sent</translation>
    </message>
    <message>
        <source>不是记录文件, 无法回放: </source>
        <translation>Not a capture file, cannot replay: </translation>
    </message>
    <message>
        <source>无法读取记录文件: </source>
        <translation>Cannot read the capture file: </translation>
    </message>
    <message>
        <source>是文件夹, 不是记录文件, 无法回放: </source>
        <translation>A folder, not a capture file, cannot replay: </translation>
    </message>
    <message>
        <source>是管道, 不是记录文件, 无法回放: </source>
        <translation>A pipe, not a capture file, cannot replay: </translation>
    </message>
    <message>
        <source>是设备, 不是记录文件, 无法回放: </source>
        <translation>A device, not a capture file, cannot replay: </translation>
    </message>
    <message>
        <source>记录文件超过2 GiB, 无法回放: </source>
        <translation>Capture file over 2 GiB, cannot replay: </translation>
    </message>
    <message>
        <source>回放结束</source>
        <translation>Replay finished</translation>
    </message>
</context>
<context>
    <name>RouteLauncher</name>
    <message>
        <source>未找到航线规划程序 %1（已查找：%2）</source>
        <translation>Route planner %1 not found (searched: %2)</translation>
    </message>
    <message>
        <source>航线规划程序无法启动：%1</source>
        <translation>The route planner cannot start: %1</translation>
    </message>
</context>
<context>
    <name>SceneView</name>
    <message>
        <source>3D视图不可用：无法创建OpenGL环境</source>
        <translation>3D view unavailable: cannot create an OpenGL context</translation>
    </message>
</context>
<context>
    <name>SendBox</name>
    <message>
        <source>发送%1</source>
        <translation>Send %1</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>SetupCore</name>
    <message>
        <source>ROL速率</source>
        <translation>Roll rate</translation>
    </message>
    <message>
        <source>PIT速率</source>
        <translation>Pitch rate</translation>
    </message>
    <message>
        <source>YAW速率</source>
        <translation>Yaw rate</translation>
    </message>
    <message>
        <source>自稳ROL</source>
        <translation>Roll angle</translation>
    </message>
    <message>
        <source>自稳PIT</source>
        <translation>Pitch angle</translation>
    </message>
    <message>
        <source>自稳YAW</source>
        <translation>Yaw angle</translation>
    </message>
    <message>
        <source>高度速率</source>
        <translation>Alt rate</translation>
    </message>
    <message>
        <source>高度保持</source>
        <translation>Alt hold</translation>
    </message>
    <message>
        <source>位置速率</source>
        <translation>Pos rate</translation>
    </message>
    <message>
        <source>位置保持</source>
        <translation>Pos hold</translation>
    </message>
    <message>
        <source>请将飞行器水平稳定放置，然后点击确定。</source>
        <translation>Place the craft level and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器机头朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, nose up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器左侧朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, left side up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器右侧朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, right side up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器机尾朝上垂直稳定放置，然后点击确定。</source>
        <translation>Stand the craft upright, tail up, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>请将飞行器背面朝上水平稳定放置，然后点击确定。</source>
        <translation>Place the craft level, upside down, and hold it steady, then click OK.</translation>
    </message>
    <message>
        <source>传感器六面校准:%1</source>
        <translation>Six-face sensor calibration: %1</translation>
    </message>
</context>
<context>
    <name>SplashPanel</name>
    <message>
        <source>ZYR科创地面站</source>
        <translation>ZYR ground station</translation>
    </message>
    <message>
        <source>飞控 · 数传 · 无线定位 调试助手</source>
        <translation>Flight controller · Radio link · Positioning debugging assistant</translation>
    </message>
</context>
<context>
    <name>StateCore</name>
    <message>
        <source>姿态</source>
        <translation>Attitude</translation>
    </message>
    <message>
        <source>定高</source>
        <translation>Alt hold</translation>
    </message>
    <message>
        <source>定点</source>
        <translation>Pos hold</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Armed</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Disarmed</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>加速度计校准完成！</source>
        <translation>Accelerometer calibrated!</translation>
    </message>
    <message>
        <source>陀螺仪校准完成！</source>
        <translation>Gyro calibrated!</translation>
    </message>
    <message>
        <source>磁罗盘校准完成！</source>
        <translation>Compass calibrated!</translation>
    </message>
    <message>
        <source>ZYR数传模块设置成功！</source>
        <translation>ZYR radio link module settings applied!</translation>
    </message>
    <message>
        <source>ZYR数传模块恢复默认设置成功！</source>
        <translation>ZYR radio link module restored to defaults!</translation>
    </message>
    <message>
        <source>ZYR定位模块设置成功！</source>
        <translation>ZYR positioning module settings applied!</translation>
    </message>
    <message>
        <source>ZYR定位模块高级设置成功！</source>
        <translation>ZYR positioning module advanced settings applied!</translation>
    </message>
    <message>
        <source>ZYR定位模块恢复默认设置成功！</source>
        <translation>ZYR positioning module restored to defaults!</translation>
    </message>
    <message>
        <source>ZYRTarn微型四轴</source>
        <translation>ZYRTarn micro quad</translation>
    </message>
    <message>
        <source>ZYRBrio微型六轴</source>
        <translation>ZYRBrio micro hexa</translation>
    </message>
    <message>
        <source>ZYR微型八轴</source>
        <translation>ZYR micro octo</translation>
    </message>
    <message>
        <source>ZYRVell飞控</source>
        <translation>ZYRVell flight controller</translation>
    </message>
    <message>
        <source>ZYR平衡车</source>
        <translation>ZYR balancing car</translation>
    </message>
    <message>
        <source>ZYR数传</source>
        <translation>ZYR radio link</translation>
    </message>
    <message>
        <source>ZYR遥控</source>
        <translation>ZYR remote control</translation>
    </message>
    <message>
        <source>ZYR无线定位模块</source>
        <translation>ZYR wireless positioning module</translation>
    </message>
    <message>
        <source>其他硬件</source>
        <translation>Other hardware</translation>
    </message>
    <message>
        <source>硬件名称：%1</source>
        <translation>Hardware: %1</translation>
    </message>
    <message>
        <source>硬件版本：V%1</source>
        <translation>Hardware version: V%1</translation>
    </message>
    <message>
        <source>软件版本：V%1</source>
        <translation>Software version: V%1</translation>
    </message>
    <message>
        <source>软件协议版本：V%1</source>
        <translation>Protocol version: V%1</translation>
    </message>
    <message>
        <source>Bootloader版本：V%1</source>
        <translation>Bootloader version: V%1</translation>
    </message>
    <message>
        <source>PID读取完成！</source>
        <translation>PID read complete!</translation>
    </message>
    <message>
        <source>无线定位模块设置读取成功！</source>
        <translation>Wireless positioning module settings read!</translation>
    </message>
    <message>
        <source>ZYR数传模块设置读取成功！</source>
        <translation>ZYR radio link module settings read!</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>航线规划</source>
        <translation>Routes</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Disarmed</translation>
    </message>
    <message>
        <source>清除缓存</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>误码</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>链接状态</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>1秒钟内有数据被接收到则判断为链接正常</source>
        <translation>The link counts as working when data arrived within the last second</translation>
    </message>
    <message>
        <source>打开连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>帮助提示 (%1)</source>
        <translation>Help (%1)</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Armed</translation>
    </message>
</context>
<context>
    <name>TForm_attention</name>
    <message>
        <source>特别提醒</source>
        <translation>Important notes</translation>
    </message>
    <message>
        <source>特别提醒：</source>
        <translation>Important notes:</translation>
    </message>
    <message>
        <source>地面站程序持续更新，请关注ZYR官网动态，若有使用问题，请先确认所使用的程序是否是最新版。</source>
        <translation>The station is updated often: follow the ZYR website and check you run the latest version.</translation>
    </message>
    <message>
        <source>上位机下载地址：</source>
        <translation>Downloads:</translation>
    </message>
    <message>
        <source>ZYR官网下载页</source>
        <translation>ZYR website downloads</translation>
    </message>
    <message>
        <source>ZYR论坛下载帖</source>
        <translation>ZYR forum downloads</translation>
    </message>
    <message>
        <source>关于通信协议的疑问，请查看上位机内通信协议文档。</source>
        <translation>For protocol questions, see the protocol document in the station.</translation>
    </message>
    <message>
        <source>如何使用请参考相应下位机代码或者参考ZYR飞控源码。</source>
        <translation>For usage, see the matching device code or the ZYR flight controller source.</translation>
    </message>
    <message>
        <source>若有BUG反馈或其他问题，欢迎至ZYR论坛发帖讨论、反馈。</source>
        <translation>Bugs or other questions are welcome on the ZYR forum.</translation>
    </message>
    <message>
        <source>ZYR科创综合论坛：</source>
        <translation>ZYR forum:</translation>
    </message>
    <message>
        <source>ZYR地面站用户交流群：ZYR地面站用户群</source>
        <translation>ZYR ground station user group: ZYR ground station users</translation>
    </message>
</context>
<context>
    <name>TForm_binup</name>
    <message>
        <source>ZYR固件|*.zyr|bin固件|*.bin|所有文件|*.*</source>
        <translation>ZYR firmware|*.zyr|bin firmware|*.bin|All files|*.*</translation>
    </message>
    <message>
        <source>ZYRBootloader固件|*.zyrbl|bin格式固件|*.bin|所有文件|*.*</source>
        <translation>ZYRBootloader firmware|*.zyrbl|bin firmware|*.bin|All files|*.*</translation>
    </message>
    <message>
        <source>APP固件在线升级</source>
        <translation>App firmware upgrade</translation>
    </message>
    <message>
        <source>自定义烧写</source>
        <translation>Custom flashing</translation>
    </message>
    <message>
        <source>ZYR固件烧写</source>
        <translation>ZYR firmware flashing</translation>
    </message>
    <message>
        <source>固件信息</source>
        <translation>Firmware info</translation>
    </message>
    <message>
        <source>已选文件：</source>
        <translation>Selected file:</translation>
    </message>
    <message>
        <source>适用硬件名称：</source>
        <translation>Target hardware:</translation>
    </message>
    <message>
        <source>适用硬件版本：</source>
        <translation>Target hardware version:</translation>
    </message>
    <message>
        <source>固件版本：</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>固件大小：</source>
        <translation>Firmware size:</translation>
    </message>
    <message>
        <source>下位机信息</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>硬件名称：</source>
        <translation>Hardware:</translation>
    </message>
    <message>
        <source>硬件版本：</source>
        <translation>Hardware version:</translation>
    </message>
    <message>
        <source>Bootloader版本：</source>
        <translation>Bootloader version:</translation>
    </message>
    <message>
        <source>连接方式</source>
        <translation>Link type</translation>
    </message>
    <message>
        <source>无线NRF24L01（帧长度32Byte）</source>
        <translation>Wireless NRF24L01 (32-byte frames)</translation>
    </message>
    <message>
        <source>无线串口（蓝牙、433模块、WIFI模块等，帧长度50Byte）</source>
        <translation>Wireless serial (Bluetooth, 433 module, WiFi module etc., 50-byte frames)</translation>
    </message>
    <message>
        <source>USB_HID（帧长度64Byte）</source>
        <translation>USB_HID (64-byte frames)</translation>
    </message>
    <message>
        <source>有线串口（串口芯片、虚拟串口等，帧长度256Byte）</source>
        <translation>Wired serial (serial chip, virtual serial port etc., 256-byte frames)</translation>
    </message>
    <message>
        <source>自定义（请手动设置帧长度）</source>
        <translation>Custom (set the frame length by hand)</translation>
    </message>
    <message>
        <source>（10～260：一帧最多携带253字节固件）</source>
        <translation>(10 to 260: a frame carries at most 253 firmware bytes)</translation>
    </message>
    <message>
        <source>自定义帧长度：</source>
        <translation>Custom frame length:</translation>
    </message>
    <message>
        <source>载入固件</source>
        <translation>Load firmware</translation>
    </message>
    <message>
        <source>写入固件</source>
        <translation>Write firmware</translation>
    </message>
    <message>
        <source>停止升级</source>
        <translation>Stop upgrade</translation>
    </message>
    <message>
        <source>  注意：APP固件升级功能必须配合ZYR官方BootLoader使用。</source>
        <translation>  Note: the app firmware upgrade works only with the official ZYR BootLoader.</translation>
    </message>
    <message>
        <source>写入STM32F103C8 &amp;&amp; CB</source>
        <translation>Write STM32F103C8 &amp;&amp; CB</translation>
    </message>
    <message>
        <source>写入STM32F407VG</source>
        <translation>Write STM32F407VG</translation>
    </message>
    <message>
        <source>停止烧写</source>
        <translation>Stop flashing</translation>
    </message>
    <message>
        <source>  注意：使用此功能时请使用SWD连接目标板。</source>
        <translation>  Note: connect the target board through SWD to use this function.</translation>
    </message>
    <message>
        <source>无法读取文件%1：%2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>您加载的是自定义固件！</source>
        <translation>You loaded a custom firmware!</translation>
    </message>
    <message>
        <source>请先载入固件！</source>
        <translation>Load a firmware first!</translation>
    </message>
    <message>
        <source>警告！！！</source>
        <translation>Warning!!!</translation>
    </message>
    <message>
        <source>固件升级已停止</source>
        <translation>Firmware upgrade stopped</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>Firmware upgrade</translation>
    </message>
    <message>
        <source>设备将停留在引导程序中，需要重新升级</source>
        <translation>the device will stay in its bootloader and must be upgraded again</translation>
    </message>
    <message>
        <source>Bootloader烧写</source>
        <translation>Bootloader flashing</translation>
    </message>
    <message>
        <source>目标板上的引导程序可能只写入了一部分</source>
        <translation>the bootloader on the target board may be only partly written</translation>
    </message>
    <message>
        <source>选择Bootloader固件</source>
        <translation>Choose bootloader firmware</translation>
    </message>
</context>
<context>
    <name>TForm_cam</name>
    <message>
        <source>色相-MIN</source>
        <translation>Hue-MIN</translation>
    </message>
    <message>
        <source>色相-MAX</source>
        <translation>Hue-MAX</translation>
    </message>
    <message>
        <source>色温-MIN</source>
        <translation>Sat-MIN</translation>
    </message>
    <message>
        <source>色温-MAX</source>
        <translation>Sat-MAX</translation>
    </message>
    <message>
        <source>亮度-MIN</source>
        <translation>Bright-MIN</translation>
    </message>
    <message>
        <source>亮度-MAX</source>
        <translation>Bright-MAX</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>原始图像</source>
        <translation>Raw image</translation>
    </message>
    <message>
        <source>目标1设置</source>
        <translation>Target 1 setup</translation>
    </message>
    <message>
        <source>目标2设置</source>
        <translation>Target 2 setup</translation>
    </message>
    <message>
        <source>目标追踪--HSV</source>
        <translation>Tracking--HSV</translation>
    </message>
    <message>
        <source>目标追踪--2</source>
        <translation>Tracking--2</translation>
    </message>
    <message>
        <source>坐标1</source>
        <translation>Position 1</translation>
    </message>
    <message>
        <source>坐标2</source>
        <translation>Position 2</translation>
    </message>
    <message>
        <source>场景宽</source>
        <translation>Scene width</translation>
    </message>
    <message>
        <source>场景高</source>
        <translation>Scene height</translation>
    </message>
    <message>
        <source>距离</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>摄像头</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>摄像头%1</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>打开摄像头</source>
        <translation>Open camera</translation>
    </message>
    <message>
        <source>图像参数设置</source>
        <translation>Image settings</translation>
    </message>
    <message>
        <source>开始控制</source>
        <translation>Control on</translation>
    </message>
    <message>
        <source>关闭控制</source>
        <translation>Control off</translation>
    </message>
    <message>
        <source>打开帮助信息</source>
        <translation>Open help</translation>
    </message>
    <message>
        <source>追踪目标%1-颜色设置</source>
        <translation>Target %1 - color settings</translation>
    </message>
    <message>
        <source>Val： %1</source>
        <translation>Val: %1</translation>
    </message>
    <message>
        <source>边缘优化</source>
        <translation>Edge smoothing</translation>
    </message>
    <message>
        <source>已有视觉程序连接，新的视觉程序连接被拒绝</source>
        <translation>A vision program is already connected; the new vision program&apos;s connection was refused</translation>
    </message>
    <message>
        <source>Server 建立失败! %1</source>
        <translation>Server setup failed! %1</translation>
    </message>
    <message>
        <source>摄像头打开失败!</source>
        <translation>Camera failed to open!</translation>
    </message>
    <message>
        <source>视觉数据超时</source>
        <translation>Vision data timeout</translation>
    </message>
    <message>
        <source>未发现发送数据连接! %1</source>
        <translation>No connection found to send data to! %1</translation>
    </message>
    <message>
        <source>建立发送数据连接失败! %1</source>
        <translation>Failed to set up the send connection! %1</translation>
    </message>
    <message>
        <source>发送数据失败! %1</source>
        <translation>Failed to send data! %1</translation>
    </message>
    <message>
        <source>zyrgs-cam 未找到: %1</source>
        <translation>zyrgs-cam not found: %1</translation>
    </message>
    <message>
        <source>已有 %1 个视觉程序在运行，不再启动新的视觉程序</source>
        <translation>%1 vision programs are already running; no further one is started</translation>
    </message>
    <message>
        <source>zyrgs-cam 启动失败: %1</source>
        <translation>zyrgs-cam failed to start: %1</translation>
    </message>
</context>
<context>
    <name>TForm_control</name>
    <message>
        <source>ZYR地面站-摇杆控制</source>
        <translation>ZYR ground station - Joystick control</translation>
    </message>
    <message>
        <source>摇杆原始数据</source>
        <translation>Joystick raw data</translation>
    </message>
    <message>
        <source>摇杆输入不可用：%1</source>
        <translation>Joystick input unavailable: %1</translation>
    </message>
    <message>
        <source>控制数据</source>
        <translation>Control data</translation>
    </message>
    <message>
        <source>Val： %1</source>
        <translation>Val: %1</translation>
    </message>
    <message>
        <source>数据设置</source>
        <translation>Data settings</translation>
    </message>
    <message>
        <source>摇杆数据</source>
        <translation>Joystick axis</translation>
    </message>
    <message>
        <source>数据反向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>控制方式</source>
        <translation>Control by</translation>
    </message>
    <message>
        <source>摇杆</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>按键数据</source>
        <translation>Joystick button</translation>
    </message>
    <message>
        <source>编辑映射</source>
        <translation>Edit mapping</translation>
    </message>
    <message>
        <source>注意：摇杆插入后即可使用，无需重新打开地面站。</source>
        <translation>Note: a joystick works as soon as it is plugged in; there is no need to restart the ground station.</translation>
    </message>
    <message>
        <source>摇杆断开时</source>
        <translation>When the joystick is lost</translation>
    </message>
    <message>
        <source>回中继续发送</source>
        <translation>Center and keep sending</translation>
    </message>
    <message>
        <source>停止发送</source>
        <translation>Stop sending</translation>
    </message>
    <message>
        <source>回中继续发送：摇杆通道回到1500，控制帧照常发送。
停止发送：关闭飞行控制，不再发送控制帧，由飞控自身的失控保护接管；摇杆重新插入后，需再次打开“飞行控制”才会发送。</source>
        <translation>Center and keep sending: the joystick channels return to 1500 and control frames are sent as usual.
Stop sending: flight control is switched off, no more control frames are sent and the flight controller&apos;s own failsafe takes over; once the joystick is plugged in again, switch &quot;Flight control&quot; on again to send.</translation>
    </message>
    <message>
        <source>选择摇杆</source>
        <translation>Joystick:</translation>
    </message>
    <message>
        <source>修改摇杆映射会改变各通道的控制来源，修改后立即保存到ControlSet.INI。确定要编辑吗？</source>
        <translation>Changing the joystick mapping changes where each channel takes its control from, and every change is saved to ControlSet.INI at once. Edit the mapping?</translation>
    </message>
    <message>
        <source>锁定映射</source>
        <translation>Lock mapping</translation>
    </message>
    <message>
        <source>摇杆已断开</source>
        <translation>Joystick disconnected</translation>
    </message>
    <message>
        <source>摇杆已断开，摇杆通道已回到中位%1</source>
        <translation>Joystick disconnected, joystick channels back at center %1</translation>
    </message>
    <message>
        <source>摇杆已连接：%1</source>
        <translation>Joystick connected: %1</translation>
    </message>
    <message>
        <source>摇杆已断开！摇杆通道已回中%1，控制帧继续发送。</source>
        <translation>Joystick disconnected! Joystick channels centered at %1, control frames are still sent.</translation>
    </message>
    <message>
        <source>摇杆已断开！已停止发送控制帧，由飞控的失控保护接管。</source>
        <translation>Joystick disconnected! Control frames stopped; the flight controller&apos;s failsafe takes over.</translation>
    </message>
    <message>
        <source>摇杆输入不可用</source>
        <translation>Joystick input unavailable</translation>
    </message>
    <message>
        <source>未使用摇杆</source>
        <translation>No joystick in use</translation>
    </message>
    <message>
        <source>摇杆：%1  GUID：%2</source>
        <translation>Joystick: %1  GUID: %2</translation>
    </message>
    <message>
        <source>使用摇杆：%1</source>
        <translation>Using joystick: %1</translation>
    </message>
</context>
<context>
    <name>TForm_excel</name>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>开始写入</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>写入触发源</source>
        <translation>Write trigger</translation>
    </message>
    <message>
        <source>写入频率</source>
        <translation>Write rate</translation>
    </message>
    <message>
        <source>数据选择</source>
        <translation>Data selection</translation>
    </message>
    <message>
        <source>时间戳</source>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>在第一列写入自开始记录以来的秒数（毫秒分辨率）</source>
        <translation>Writes the seconds since the recording started into the first column (millisecond resolution)</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>文件 %1 已存在，其中已有数据。
是替换它，还是写入一个新文件？</source>
        <translation>The file %1 already exists and holds data.
Replace it, or write a new file?</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>新文件名</source>
        <translation>New file name</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法创建文件 %1：%2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>停止写入</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>写入文件 %1 失败：%2</source>
        <translation>Writing the file %1 failed: %2</translation>
    </message>
    <message>
        <source>已写入 %1 行，%2</source>
        <translation>%1 rows written, %2</translation>
    </message>
    <message>
        <source>写入文件 %1 失败：%2。记录已停止，已写入的数据保留在文件中。</source>
        <translation>Writing the file %1 failed: %2. Recording stopped; the data written so far stays in the file.</translation>
    </message>
</context>
<context>
    <name>TForm_help</name>
    <message>
        <source>示例代码仅供参考，具体使用还请参考协议和对应下位机程序！</source>
        <translation>The sample code is for reference only; for real use, follow the protocol and the matching device program!</translation>
    </message>
    <message>
        <source>打开示例代码</source>
        <translation>Open sample code</translation>
    </message>
    <message>
        <source>欢迎使用ZYR科创地面站！</source>
        <translation>Welcome to the ZYR ground station!</translation>
    </message>
    <message>
        <source>官网：www.zyr-gs.example&#x3000;&#x3000;论坛：bbs.zyr-gs.example&#x3000;&#x3000;淘宝店：shop.zyr-gs.example&#x3000;&#x3000;交流群：ZYR地面站用户群</source>
        <translation>Website: www.zyr-gs.example&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;Forum: bbs.zyr-gs.example&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;Shop: shop.zyr-gs.example&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;User group: ZYR ground station users</translation>
    </message>
    <message>
        <source>地面站程序持续更新。遇到问题时，请先确认使用的是最新版本；每个页面的详细说明可在该页面按底部状态栏的“?”按钮打开。</source>
        <translation>The ground station is updated regularly. When you meet a problem, first check that you use the latest version; the detailed help of each page opens with the &quot;?&quot; button in the status bar at the bottom of that page.</translation>
    </message>
    <message>
        <source>升级说明</source>
        <translation>Upgrading</translation>
    </message>
    <message>
        <source>设置文件（MainSet.INI、RX1SET.INI、RX2SET.INI、WAVESET.INI、ControlSet.INI）保存在“文档/ZYR_GS”文件夹中，升级后自动沿用。</source>
        <translation>The settings files (MainSet.INI, RX1SET.INI, RX2SET.INI, WAVESET.INI, ControlSet.INI) are kept in the &quot;Documents/ZYR_GS&quot; folder and used again after an upgrade.</translation>
    </message>
    <message>
        <source>旧版本保存的设置文件可以直接读取，无需转换。</source>
        <translation>Settings files saved by older versions are read directly, without conversion.</translation>
    </message>
    <message>
        <source>升级飞控固件前，请先在“飞控设置”页把PID导出保存。</source>
        <translation>Before upgrading the flight controller firmware, export and save the PIDs on the &quot;FC settings&quot; page.</translation>
    </message>
    <message>
        <source>功能简介</source>
        <translation>Features</translation>
    </message>
    <message>
        <source>&lt;b&gt;高速串口通信&lt;/b&gt;：支持串口、USB_HID和UDP三种连接方式，在“程序设置”页选择，按底部“打开连接”。</source>
        <translation>&lt;b&gt;High-speed serial link&lt;/b&gt;: serial port, USB_HID or UDP, chosen on the &quot;Settings&quot; page; press &quot;Connect&quot; at the bottom.</translation>
    </message>
    <message>
        <source>&lt;b&gt;基本收发&lt;/b&gt;：十六进制或文本方式收发，五个发送框，发送1可定时自动发送。</source>
        <translation>&lt;b&gt;Basic RX/TX&lt;/b&gt;: send and receive as hex or text, five send boxes; send box 1 can send automatically on a timer.</translation>
    </message>
    <message>
        <source>&lt;b&gt;高级收码&lt;/b&gt;：按功能码显示协议帧；用户帧的每个数值可自定义类型并送入数据容器。</source>
        <translation>&lt;b&gt;Advanced RX&lt;/b&gt;: protocol frames shown by function code; each value of a user frame can have its own type and go into the data container.</translation>
    </message>
    <message>
        <source>&lt;b&gt;高速波形显示&lt;/b&gt;：54路数据任选20路实时绘制，可缩放、暂停和保存。</source>
        <translation>&lt;b&gt;High-speed waveforms&lt;/b&gt;: any 20 of 54 data channels plotted live, with zoom, pause and save.</translation>
    </message>
    <message>
        <source>&lt;b&gt;飞控状态&lt;/b&gt;：三维姿态、仪表、传感器原始值、遥控通道、电机输出、电池和GPS信息。</source>
        <translation>&lt;b&gt;FC status&lt;/b&gt;: 3D attitude, instruments, raw sensor values, RC channels, motor outputs, battery and GPS.</translation>
    </message>
    <message>
        <source>&lt;b&gt;飞控设置&lt;/b&gt;：读取和写入18组PID，传感器校准，PID表导入导出。</source>
        <translation>&lt;b&gt;FC settings&lt;/b&gt;: read and write 18 PID groups, sensor calibration, PID table import and export.</translation>
    </message>
    <message>
        <source>&lt;b&gt;地图显示&lt;/b&gt;：无线定位模块的基站和位置在三维场景中显示。</source>
        <translation>&lt;b&gt;Map display&lt;/b&gt;: the anchors and the position of the wireless positioning module in a 3D scene.</translation>
    </message>
    <message>
        <source>&lt;b&gt;摇杆控制&lt;/b&gt;：用游戏摇杆或键盘每20毫秒发送十路控制通道。</source>
        <translation>&lt;b&gt;Joystick control&lt;/b&gt;: ten control channels sent every 20 ms from a game controller or the keyboard.</translation>
    </message>
    <message>
        <source>&lt;b&gt;CSV记录&lt;/b&gt;：选定的数据按定时或按帧写入CSV文件。</source>
        <translation>&lt;b&gt;CSV logging&lt;/b&gt;: the chosen data written to a CSV file on a timer or per frame.</translation>
    </message>
    <message>
        <source>&lt;b&gt;固件更新&lt;/b&gt;：通过下位机升级程序更新固件，或经J-Link烧写引导程序。</source>
        <translation>&lt;b&gt;Firmware update&lt;/b&gt;: update the firmware through the device&apos;s upgrade program, or flash the bootloader with J-Link.</translation>
    </message>
    <message>
        <source>常见问题</source>
        <translation>Frequently asked questions</translation>
    </message>
    <message>
        <source>问：打开连接后没有任何数据？</source>
        <translation>Q: No data at all after connecting?</translation>
    </message>
    <message>
        <source>答：检查端口号和波特率是否与下位机一致；在“基本收发”页以HEX格式查看是否收到字节。收到字节但页面不更新时，多为校验失败，可暂时关闭“程序设置”中的“数据校验”确认。</source>
        <translation>A: Check that the port and the baud rate match the device; on the &quot;Basic RX/TX&quot; page, look in HEX whether bytes arrive. If bytes arrive but the pages do not update, the checksum usually fails: turn off &quot;Data checksum&quot; in &quot;Settings&quot; for a moment to confirm.</translation>
    </message>
    <message>
        <source>问：串口列表中找不到设备？</source>
        <translation>Q: The device is not in the serial port list?</translation>
    </message>
    <message>
        <source>答：确认驱动已安装、数据线支持数据传输；Linux下当前用户需要有串口的读写权限（通常加入 dialout 组后重新登录）。</source>
        <translation>A: Check that the driver is installed and the cable carries data; on Linux the current user needs read and write access to the serial port (usually: join the dialout group and log in again).</translation>
    </message>
    <message>
        <source>问：USB_HID 搜索不到设备？</source>
        <translation>Q: The USB_HID search finds no device?</translation>
    </message>
    <message>
        <source>答：只识别 VID 0483 的 ZYR 设备。请重新插拔后按“搜索”；Linux下需要安装随程序提供的 udev 规则。</source>
        <translation>A: Only ZYR devices with VID 0483 are recognised. Unplug and replug the device, then press &quot;Search&quot;; on Linux, install the udev rules that come with the program.</translation>
    </message>
    <message>
        <source>问：UDP 连接收不到数据？</source>
        <translation>Q: No data over UDP?</translation>
    </message>
    <message>
        <source>答：电脑需与数传模块在同一网络；“目标IP”“目标Port”填模块的地址和端口，“本地Port”与模块发送的目标端口一致，并允许防火墙放行该端口。</source>
        <translation>A: The computer must be on the same network as the radio link module; set &quot;Target IP&quot; and &quot;Target port&quot; to the module&apos;s address and port, make &quot;Local port&quot; the port the module sends to, and let the firewall pass that port.</translation>
    </message>
    <message>
        <source>问：写入PID时提示失败？</source>
        <translation>Q: Writing PIDs reports a failure?</translation>
    </message>
    <message>
        <source>答：写入需要飞控逐帧应答，请确认链路稳定、飞控固件支持PID写入，并在上锁状态下操作。</source>
        <translation>A: Writing needs the flight controller to acknowledge each frame: check that the link is stable, that the firmware supports writing PIDs, and that the craft is disarmed.</translation>
    </message>
    <message>
        <source>问：自己的下位机如何接入地面站？</source>
        <translation>Q: How do I connect my own device to the ground station?</translation>
    </message>
    <message>
        <source>答：按“程序设置”页的“通信协议”打开协议表，按下方“打开示例代码”取得下位机示例代码，把帧的组包函数移植到自己的程序中即可。</source>
        <translation>A: Open the protocol sheet with &quot;Protocol&quot; on the &quot;Settings&quot; page, get the device sample code with &quot;Open sample code&quot; below, and port the frame-building functions into your own program.</translation>
    </message>
</context>
<context>
    <name>TForm_load</name>
    <message>
        <source>正在载入...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>进入地面站</source>
        <translation>Enter ground station</translation>
    </message>
    <message>
        <source>ZYR官网</source>
        <translation>ZYR website</translation>
    </message>
    <message>
        <source>ZYR论坛</source>
        <translation>ZYR forum</translation>
    </message>
    <message>
        <source>ZYR淘宝</source>
        <translation>ZYR shop</translation>
    </message>
</context>
<context>
    <name>TForm_main</name>
    <message>
        <source>ZYR科创地面站 —— 飞控、数传、无线定位模块的调试助手。官网：www.zyr-gs.example    论坛：bbs.zyr-gs.example</source>
        <translation>ZYR ground station - the debugging assistant for flight controllers, radio links and radio positioning modules. Website: www.zyr-gs.example    Forum: bbs.zyr-gs.example</translation>
    </message>
    <message>
        <source>ZYR_GSZYR科创地面站v%1</source>
        <translation>ZYR_GS ZYR ground station v%1</translation>
    </message>
    <message>
        <source>欢迎使用ZYR科创地面站！</source>
        <translation>Welcome to the ZYR ground station!</translation>
    </message>
    <message>
        <source>官网：www.zyr-gs.example</source>
        <translation>Website: www.zyr-gs.example</translation>
    </message>
    <message>
        <source>论坛：bbs.zyr-gs.example</source>
        <translation>Forum: bbs.zyr-gs.example</translation>
    </message>
    <message>
        <source>交流群：ZYR地面站用户群</source>
        <translation>User group: ZYR ground station users</translation>
    </message>
    <message>
        <source>程序设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>演示设备启动失败：%1</source>
        <translation>Demo device failed to start: %1</translation>
    </message>
    <message>
        <source>演示模式：已启动模拟飞控 127.0.0.1:%1</source>
        <translation>Demo mode: simulated flight controller started at 127.0.0.1:%1</translation>
    </message>
    <message>
        <source>%1正在进行：现在关闭会停止它，%2。</source>
        <translation>%1 is in progress: closing now stops it, %2.</translation>
    </message>
    <message>
        <source>关闭地面站</source>
        <translation>Close ground station</translation>
    </message>
    <message>
        <source>
确定要停止并关闭吗？</source>
        <translation>
Stop it and close?</translation>
    </message>
    <message>
        <source>关闭地面站：已停止%1</source>
        <translation>Closing the ground station: stopped %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1：关闭地面站</source>
        <translation>%1: closing the ground station</translation>
    </message>
    <message>
        <source>设置文件保存失败：%1</source>
        <translation>Settings file not saved: %1</translation>
    </message>
    <message>
        <source>以下设置文件保存失败，这次的设置没有保存：
</source>
        <translation>These settings files could not be saved; this session&apos;s settings were not kept:
</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TForm_mavlink</name>
    <message>
        <source>信号强度</source>
        <translation>Signal strength</translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation>Checksum errors</translation>
    </message>
</context>
<context>
    <name>TForm_radiolink</name>
    <message>
        <source>ZYR数传模块</source>
        <translation>ZYR radio link module</translation>
    </message>
    <message>
        <source>注意：一对模块，必须是主发送主接收各一个，两个模块的空中速率、无线信道、模块地址必须相同，才可以正常通信！</source>
        <translation>Note: a pair of modules needs one in main transmit and one in main receive mode, and both need the same air rate, radio channel and module address, or they cannot communicate!</translation>
    </message>
    <message>
        <source>读取模块设置</source>
        <translation>Read module settings</translation>
    </message>
    <message>
        <source>写入模块设置</source>
        <translation>Write module settings</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>更新模块固件</source>
        <translation>Update module firmware</translation>
    </message>
    <message>
        <source>工作模式</source>
        <translation>Work mode</translation>
    </message>
    <message>
        <source>主发送：发送数据量大的一端用此模式。</source>
        <translation>Main transmit: for the end that sends more data.</translation>
    </message>
    <message>
        <source>主接收：发送数据量小的一端用此模式。</source>
        <translation>Main receive: for the end that sends less data.</translation>
    </message>
    <message>
        <source>空中速率</source>
        <translation>Air rate</translation>
    </message>
    <message>
        <source>快速模式：2M  (推荐用此模式)
数据传输最快，但稳定传输距离最近。</source>
        <translation>Fast: 2M  (recommended)
Fastest transfer, shortest stable range.</translation>
    </message>
    <message>
        <source>中速模式：1M
数据传输速度居中，稳定传输距离居中。</source>
        <translation>Medium: 1M
Medium transfer speed, medium stable range.</translation>
    </message>
    <message>
        <source>慢速模式：250K
数据传输速度最慢，但稳定传输距离最远。</source>
        <translation>Slow: 250K
Slowest transfer, longest stable range.</translation>
    </message>
    <message>
        <source>无线信道</source>
        <translation>Radio channel</translation>
    </message>
    <message>
        <source>重发次数  (次数越少，传输越快，稳定性越低；次数越多，传输越慢，稳定性越高。推荐值：15)</source>
        <translation>Retries  (fewer: faster but less reliable; more: slower but more reliable. Recommended: 15)</translation>
    </message>
    <message>
        <source>模块地址：本地（推荐和对侧地址相同）</source>
        <translation>Module address: local (best the same as remote)</translation>
    </message>
    <message>
        <source>模块地址：对侧（推荐和本地地址相同）</source>
        <translation>Module address: remote (best the same as local)</translation>
    </message>
    <message>
        <source>模块本地地址，用于接收</source>
        <translation>The module&apos;s local address, for receiving</translation>
    </message>
    <message>
        <source>模块对侧地址，用于发送</source>
        <translation>The remote module&apos;s address, for sending</translation>
    </message>
    <message>
        <source>其他设置</source>
        <translation>Other settings</translation>
    </message>
    <message>
        <source>使能串口  （注意：一定要在正确连接数传模块串口线之后，再使能串口，否则会影响通信稳定性。）</source>
        <translation>Enable serial port  (Note: enable it only after the radio link module&apos;s serial cable is connected correctly, or the link may be unstable.)</translation>
    </message>
    <message>
        <source>串口速率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>警告！！！</source>
        <translation>Warning!!!</translation>
    </message>
    <message>
        <source>本侧模块地址和对侧模块地址不同，不能正常通信，确定使用该设置吗？</source>
        <translation>The local and remote module addresses differ, so the modules cannot communicate. Use these settings anyway?</translation>
    </message>
</context>
<context>
    <name>TForm_radiolocation</name>
    <message>
        <source>无线定位</source>
        <translation>Positioning</translation>
    </message>
    <message>
        <source>模块工作模式</source>
        <translation>Module mode</translation>
    </message>
    <message>
        <source>基站</source>
        <translation>Anchor</translation>
    </message>
    <message>
        <source>定位点</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>基站位置</source>
        <translation>Anchor position</translation>
    </message>
    <message>
        <source>前左-FL</source>
        <translation>Front left-FL</translation>
    </message>
    <message>
        <source>前右-FR</source>
        <translation>Front right-FR</translation>
    </message>
    <message>
        <source>后左-BL</source>
        <translation>Back left-BL</translation>
    </message>
    <message>
        <source>后右-BR</source>
        <translation>Back right-BR</translation>
    </message>
    <message>
        <source>高度1-ALT1</source>
        <translation>Height 1-ALT1</translation>
    </message>
    <message>
        <source>高度2-ALT2</source>
        <translation>Height 2-ALT2</translation>
    </message>
    <message>
        <source>空间宽度（左右基站的距离/米）</source>
        <translation>Room width (left to right anchors, m)</translation>
    </message>
    <message>
        <source>空间长度（前后基站的距离/米）</source>
        <translation>Room length (front to back anchors, m)</translation>
    </message>
    <message>
        <source>基站使能（只勾选使用到的基站）</source>
        <translation>Anchors in use (tick only those used)</translation>
    </message>
    <message>
        <source>前左 FL</source>
        <translation>Front left FL</translation>
    </message>
    <message>
        <source>前右 FR</source>
        <translation>Front right FR</translation>
    </message>
    <message>
        <source>后左 BL</source>
        <translation>Back left BL</translation>
    </message>
    <message>
        <source>后右 BR</source>
        <translation>Back right BR</translation>
    </message>
    <message>
        <source>读取配置</source>
        <translation>Read settings</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>写入配置</source>
        <translation>Write settings</translation>
    </message>
    <message>
        <source>固件升级v1.11</source>
        <translation>Firmware upgrade v1.11</translation>
    </message>
    <message>
        <source>高级设置(不推荐修改以下设置)</source>
        <translation>Advanced (change with care)</translation>
    </message>
    <message>
        <source>高频率
近距离</source>
        <translation>High rate
Short range</translation>
    </message>
    <message>
        <source>低频率
远距离</source>
        <translation>Low rate
Long range</translation>
    </message>
    <message>
        <source>实时性
延迟低</source>
        <translation>Responsive
Low delay</translation>
    </message>
    <message>
        <source>平滑性
延迟高</source>
        <translation>Smooth
High delay</translation>
    </message>
    <message>
        <source>校准系数</source>
        <translation>Cal. factor</translation>
    </message>
    <message>
        <source>串口速率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>X轴补偿</source>
        <translation>X offset</translation>
    </message>
    <message>
        <source>Y轴补偿</source>
        <translation>Y offset</translation>
    </message>
    <message>
        <source>Z轴补偿</source>
        <translation>Z offset</translation>
    </message>
    <message>
        <source>启用惯性融合</source>
        <translation>Enable inertial fusion</translation>
    </message>
    <message>
        <source>输出报文</source>
        <translation>Output reports</translation>
    </message>
    <message>
        <source>测距数据</source>
        <translation>Distances</translation>
    </message>
    <message>
        <source>测距差分</source>
        <translation>Distance diff.</translation>
    </message>
    <message>
        <source>位置数据</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>位置差分</source>
        <translation>Position diff.</translation>
    </message>
    <message>
        <source>基站状态:</source>
        <translation>Anchor state:</translation>
    </message>
    <message>
        <source>警告：请不要随意修改如下设置！</source>
        <translation>Warning: do not change the following settings lightly!</translation>
    </message>
    <message>
        <source>不推荐更改此设置，可能造成模块无法工作，修改前，请认真阅读模块手册，确定了解相关设置后，再进行修改。确定要进行修改吗？</source>
        <translation>Changing these settings is not recommended: the module may stop working. Before changing them, read the module manual carefully and make sure you understand them. Change them anyway?</translation>
    </message>
    <message>
        <source>注意：必须保证所有模块的高级设置完全相同，才可以正常工作！</source>
        <translation>Note: the advanced settings of all modules must be exactly the same, or they will not work!</translation>
    </message>
    <message>
        <source>空间宽度</source>
        <translation>room width</translation>
    </message>
    <message>
        <source>空间长度</source>
        <translation>room length</translation>
    </message>
    <message>
        <source>运行模式</source>
        <translation>run mode</translation>
    </message>
    <message>
        <source>滤波等级</source>
        <translation>filter level</translation>
    </message>
    <message>
        <source>还缺模块的基本设置（0x3A），请读取配置</source>
        <translation>The module&apos;s basic settings (0x3A) are missing: read the settings</translation>
    </message>
    <message>
        <source>还缺模块的高级设置（0x3B），请读取配置</source>
        <translation>The module&apos;s advanced settings (0x3B) are missing: read the settings</translation>
    </message>
    <message>
        <source>请先读取配置</source>
        <translation>Read the settings first</translation>
    </message>
    <message>
        <source>警告：无线定位模块读回的%1为%2，超出%3～%4，按收到的值显示</source>
        <translation>Warning: the positioning module reported a %1 of %2, outside %3 to %4; shown as received</translation>
    </message>
    <message>
        <source>固件读取出错，请联系ZYR科创官方店铺客服获取模块固件！</source>
        <translation>Could not read the firmware. Contact customer service at the ZYR official store for the module firmware!</translation>
    </message>
    <message>
        <source>ZYR无线定位模块固件v1.1</source>
        <translation>ZYR positioning module firmware v1.1</translation>
    </message>
</context>
<context>
    <name>TForm_rx1</name>
    <message>
        <source>  间隔</source>
        <translation>  Interval</translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation>Auto send</translation>
    </message>
    <message>
        <source>接收设置</source>
        <translation>Receive settings</translation>
    </message>
    <message>
        <source>HEX格式</source>
        <translation>HEX format</translation>
    </message>
    <message>
        <source>CHR格式</source>
        <translation>CHR format</translation>
    </message>
    <message>
        <source>始终收码显示</source>
        <translation>Always show received</translation>
    </message>
</context>
<context>
    <name>TForm_rx2</name>
    <message>
        <source>帧格式设置</source>
        <translation>Frame format</translation>
    </message>
    <message>
        <source>使能该帧</source>
        <translation>Enable frame</translation>
    </message>
    <message>
        <source>显示该帧</source>
        <translation>Show frame</translation>
    </message>
    <message>
        <source>帧头：AAAA</source>
        <translation>Head: AAAA</translation>
    </message>
    <message>
        <source>数据%1</source>
        <translation>Data %1</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>数据容器设置</source>
        <translation>Data containers</translation>
    </message>
    <message>
        <source>数据来源</source>
        <translation>Data source</translation>
    </message>
    <message>
        <source>帧%1</source>
        <translation>Frame %1</translation>
    </message>
    <message>
        <source>数据位置</source>
        <translation>Data position</translation>
    </message>
    <message>
        <source>功能帧显示</source>
        <translation>Show function frames</translation>
    </message>
    <message>
        <source>误码显示</source>
        <translation>Show bad frames</translation>
    </message>
</context>
<context>
    <name>TForm_set</name>
    <message>
        <source>ZYR地面站-飞控设置</source>
        <translation>ZYR ground station - FC settings</translation>
    </message>
    <message>
        <source>PID参数写入</source>
        <translation>PID write</translation>
    </message>
    <message>
        <source>飞控中的PID参数表只写入了一部分，需要重新写入</source>
        <translation>the PID table in the flight controller would be only partly written and must be written again</translation>
    </message>
    <message>
        <source>PID设置</source>
        <translation>PID settings</translation>
    </message>
    <message>
        <source>导出PID…</source>
        <translation>Export PID...</translation>
    </message>
    <message>
        <source>导入PID…</source>
        <translation>Import PID...</translation>
    </message>
    <message>
        <source>写入飞控 %v/%m</source>
        <translation>Writing %v/%m</translation>
    </message>
    <message>
        <source>传感器校准</source>
        <translation>Sensor calibration</translation>
    </message>
    <message>
        <source>陀螺仪校准</source>
        <translation>Gyro calibration</translation>
    </message>
    <message>
        <source>加速度校准</source>
        <translation>Acc calibration</translation>
    </message>
    <message>
        <source>罗盘校准</source>
        <translation>Compass calibration</translation>
    </message>
    <message>
        <source>气压计校准</source>
        <translation>Baro calibration</translation>
    </message>
    <message>
        <source>6面校准</source>
        <translation>6-side calibration</translation>
    </message>
    <message>
        <source>飞行模式</source>
        <translation>Flight mode</translation>
    </message>
    <message>
        <source>模式1</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>模式2</source>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>模式3</source>
        <translation>Mode 3</translation>
    </message>
    <message>
        <source>读取飞控</source>
        <translation>Read from FC</translation>
    </message>
    <message>
        <source>写入飞控</source>
        <translation>Write to FC</translation>
    </message>
    <message>
        <source>恢复默认值</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>导出PID</source>
        <translation>Export PID</translation>
    </message>
    <message>
        <source>PID参数已导出：%1</source>
        <translation>PID parameters exported: %1</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>导入PID</source>
        <translation>Import PID</translation>
    </message>
    <message>
        <source>PID参数已导入：%1</source>
        <translation>PID parameters imported: %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TForm_state</name>
    <message>
        <source>飞控状态</source>
        <translation>FC status</translation>
    </message>
    <message>
        <source>飞行模式</source>
        <translation>Flight mode</translation>
    </message>
    <message>
        <source>锁定状态</source>
        <translation>Arm state</translation>
    </message>
    <message>
        <source>GPS状态</source>
        <translation>GPS status</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>水平速度</source>
        <translation>Horiz. speed</translation>
    </message>
    <message>
        <source>垂直速度</source>
        <translation>Vert. speed</translation>
    </message>
    <message>
        <source>接收机</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>飞机接收到的控制数据</source>
        <translation>Control data received by the aircraft</translation>
    </message>
    <message>
        <source>电机输出</source>
        <translation>Motor output</translation>
    </message>
    <message>
        <source>传感器数据</source>
        <translation>Sensor data</translation>
    </message>
    <message>
        <source>双击校准加速度计</source>
        <translation>Double-click to calibrate the accelerometer</translation>
    </message>
    <message>
        <source>双击校准陀螺仪</source>
        <translation>Double-click to calibrate the gyro</translation>
    </message>
    <message>
        <source>双击校准磁罗盘</source>
        <translation>Double-click to calibrate the compass</translation>
    </message>
    <message>
        <source>气压高度</source>
        <translation>Baro</translation>
    </message>
    <message>
        <source>超声高度</source>
        <translation>Sonar</translation>
    </message>
    <message>
        <source>速度-X</source>
        <translation>Speed-X</translation>
    </message>
    <message>
        <source>速度-Y</source>
        <translation>Speed-Y</translation>
    </message>
    <message>
        <source>速度-Z</source>
        <translation>Speed-Z</translation>
    </message>
    <message>
        <source>电压</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>电流</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>GPS信息</source>
        <translation>GPS info</translation>
    </message>
    <message>
        <source>经度</source>
        <translation>Lon.</translation>
    </message>
    <message>
        <source>纬度</source>
        <translation>Lat.</translation>
    </message>
    <message>
        <source>定位状态</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>卫星数量</source>
        <translation>Sats</translation>
    </message>
    <message>
        <source>回航角</source>
        <translation>Home dir.</translation>
    </message>
</context>
<context>
    <name>TForm_wave</name>
    <message>
        <source>开始显示</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>数值显示</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>全显</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>设置 </source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>停止显示</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>保存波形文件失败：%1</source>
        <translation>Saving the wave file failed: %1</translation>
    </message>
    <message>
        <source>读取波形文件失败：%1</source>
        <translation>Reading the wave file failed: %1</translation>
    </message>
    <message>
        <source>撤销缩放</source>
        <translation>Undo zoom</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>导出图片失败：%1</source>
        <translation>Exporting the picture failed: %1</translation>
    </message>
    <message>
        <source>导出图片(PNG)...</source>
        <translation>Export picture (PNG)...</translation>
    </message>
    <message>
        <source>导出图片(PDF)...</source>
        <translation>Export picture (PDF)...</translation>
    </message>
    <message>
        <source>导出CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>导出CSV失败：%1</source>
        <translation>Exporting CSV failed: %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法生成图片</source>
        <translation>Cannot create the picture</translation>
    </message>
</context>
<context>
    <name>TForm_waveset</name>
    <message>
        <source>ZYR科创地面站--波形设置</source>
        <translation>ZYR Ground Station -- Wave settings</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>曲线%1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>绘制所有点</source>
        <translation>Draw all points</translation>
    </message>
    <message>
        <source>波形线宽</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>X轴点数</source>
        <translation>X points</translation>
    </message>
    <message>
        <source>波形快速选择</source>
        <translation>Quick selection</translation>
    </message>
    <message>
        <source>飞控基本波形</source>
        <translation>Flight controller</translation>
    </message>
    <message>
        <source>用户数据波形</source>
        <translation>User data</translation>
    </message>
    <message>
        <source>操作说明：
1、双击波形显示区域，可以快速打开或关闭波形开关栏。</source>
        <translation>How to use:
1. Double-click the chart to show or hide the curve switch bar.</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TForm_waveset2</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>曲线%1</source>
        <translation>Curve %1</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>ZYR科创地面站 v%1     </source>
        <translation>ZYR ground station v%1     </translation>
    </message>
    <message>
        <source>拖动移动窗口</source>
        <translation>Drag to move the window</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭程序</source>
        <translation>Close program</translation>
    </message>
</context>
<context>
    <name>UpgradeRun</name>
    <message>
        <source>等待校验数据超时，重试%1</source>
        <translation>Timed out waiting for the acknowledgement, retry %1</translation>
    </message>
    <message>
        <source>校验出错，重试%1</source>
        <translation>Checksum error, retry %1</translation>
    </message>
    <message>
        <source>发送失败!</source>
        <translation>Send failed!</translation>
    </message>
    <message>
        <source>固件过大：需要%1帧，超过65535帧，无法升级！</source>
        <translation>Firmware too large: it needs %1 frames, more than 65535, cannot upgrade!</translation>
    </message>
    <message>
        <source>重启APP。。。</source>
        <translation>Restarting the app...</translation>
    </message>
    <message>
        <source>通信失败，请检查连接！</source>
        <translation>Communication failed, check the connection!</translation>
    </message>
    <message>
        <source>重启APP成功！</source>
        <translation>App restarted!</translation>
    </message>
    <message>
        <source>验证IAP。。。</source>
        <translation>Checking IAP...</translation>
    </message>
    <message>
        <source>固件升级开始，发送擦除命令。。。</source>
        <translation>Firmware upgrade started, sending the erase command...</translation>
    </message>
    <message>
        <source>等待超时，请重试！</source>
        <translation>Timed out, try again!</translation>
    </message>
    <message>
        <source>芯片擦除成功，开始传输固件。。。</source>
        <translation>Chip erased, sending the firmware...</translation>
    </message>
    <message>
        <source>擦除失败，请重试！</source>
        <translation>Erase failed, try again!</translation>
    </message>
    <message>
        <source>通信出错，请检查连接！</source>
        <translation>Communication error, check the connection!</translation>
    </message>
    <message>
        <source>第%1帧通信出错，请检查连接！</source>
        <translation>Communication error at frame %1, check the connection!</translation>
    </message>
    <message>
        <source>第%1帧发送成功！</source>
        <translation>Frame %1 sent!</translation>
    </message>
    <message>
        <source>结束帧发送失败，固件升级未完成，请检查连接！</source>
        <translation>Sending the end frame failed, the firmware upgrade is not complete, check the connection!</translation>
    </message>
    <message>
        <source>【固件升级成功！！！】</source>
        <translation>[Firmware upgrade succeeded!!!]</translation>
    </message>
    <message>
        <source>未能确认新固件版本</source>
        <translation>Could not confirm the new firmware version</translation>
    </message>
    <message>
        <source>设备报告固件版本：%1</source>
        <translation>Device reports firmware version: %1</translation>
    </message>
    <message>
        <source>新固件版本已确认：%1</source>
        <translation>New firmware version confirmed: %1</translation>
    </message>
    <message>
        <source>设备报告的固件版本%1与固件文件的%2不一致</source>
        <translation>The device reports firmware version %1, but the firmware file has %2</translation>
    </message>
</context>
<context>
    <name>WaveChartFile</name>
    <message>
        <source>无法写入文件：%1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>无法打开文件：%1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>不是波形文件</source>
        <translation>Not a wave file</translation>
    </message>
    <message>
        <source>文件版本不支持（版本 %1）</source>
        <translation>File version not supported (version %1)</translation>
    </message>
    <message>
        <source>文件已损坏</source>
        <translation>The file is damaged</translation>
    </message>
    <message>
        <source>文件已损坏（%1）</source>
        <translation>The file is damaged (%1)</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>This is a folder</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ZYR_GSZYR科创地面站</source>
        <translation>ZYR_GS ZYR ground station</translation>
    </message>
    <message>
        <source>收到%1</source>
        <translation>Received %1</translation>
    </message>
    <message>
        <source>桌面会话结束</source>
        <translation>Desktop session ended</translation>
    </message>
</context>
<context>
    <name>zyr::HidLink</name>
    <message>
        <source>HID接收队列已满，已丢弃%1个报告</source>
        <translation>HID receive queue full, %1 reports dropped</translation>
    </message>
</context>
<context>
    <name>zyr::LinkManager</name>
    <message>
        <source>链路速率不足：0x%1帧每%2毫秒一帧（%3字节）至少需要%4波特，来不及发出的帧被跳过</source>
        <translation>Link too slow: frame 0x%1 every %2 ms (%3 bytes) needs at least %4 baud; frames that cannot go out in time are skipped</translation>
    </message>
</context>
<context>
    <name>zyr::LinkRecording</name>
    <message>
        <source>记录原始数据: 磁盘写入跟不上, 开始丢弃数据: %1</source>
        <translation>Raw data recording: the disk cannot keep up, dropping data: %1</translation>
    </message>
    <message>
        <source>记录原始数据: 共丢弃 %1 字节: %2</source>
        <translation>Raw data recording: %1 bytes dropped in all: %2</translation>
    </message>
</context>
<context>
    <name>zyr::UdpLink</name>
    <message>
        <source>UDP已锁定设备 %1:%2</source>
        <translation>UDP locked onto device %1:%2</translation>
    </message>
    <message>
        <source>忽略来自 %1 的UDP数据</source>
        <translation>Ignoring UDP data from %1</translation>
    </message>
</context>
<context>
    <name>zyr::route::PlannerLink</name>
    <message>
        <source>另一个航线规划窗口正在接收飞行器位置</source>
        <translation>Another route planning window is receiving the vehicle position</translation>
    </message>
</context>
<context>
    <name>zyr::route::RoutePipe</name>
    <message>
        <source>发送数据失败!</source>
        <translation>Failed to send data!</translation>
    </message>
    <message>
        <source>建立发送数据连接失败!</source>
        <translation>Failed to set up the send connection!</translation>
    </message>
    <message>
        <source>Server 建立失败! %1</source>
        <translation>Server setup failed! %1</translation>
    </message>
    <message>
        <source>航线规划通信已关闭：%1</source>
        <translation>Route planning link closed: %1</translation>
    </message>
    <message>
        <source>另一个程序正在使用 %1</source>
        <translation>another program is using %1</translation>
    </message>
    <message>
        <source>航线规划连接过多（最多 %1 个），多余的连接已关闭</source>
        <translation>Too many route planning connections (at most %1); the extra ones were closed</translation>
    </message>
</context>
<context>
    <name>zyr::route::RouteWindow</name>
    <message>
        <source>ZYR 航线规划</source>
        <translation>ZYR route planning</translation>
    </message>
    <message>
        <source>无法接收飞行器位置：%1</source>
        <translation>Cannot receive the vehicle position: %1</translation>
    </message>
    <message>
        <source>飞行器：等待地面站转发 GPS 数据</source>
        <translation>Vehicle: waiting for the ground station to forward GPS data</translation>
    </message>
    <message>
        <source>注意：瓦片地址使用明文 http，飞行器的位置会随瓦片请求泄露，建议改用 https</source>
        <translation>Note: the tile address uses plain http, so the tile requests give away the vehicle&apos;s position; use https instead</translation>
    </message>
    <message>
        <source>瓦片缓存 %1 / %2 MB</source>
        <translation>Tile cache %1 / %2 MB</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>打开航线</source>
        <translation>Open route</translation>
    </message>
    <message>
        <source>航线 (*.json)</source>
        <translation>Routes (*.json)</translation>
    </message>
    <message>
        <source>保存航线</source>
        <translation>Save route</translation>
    </message>
    <message>
        <source>导出 KML</source>
        <translation>Export KML</translation>
    </message>
    <message>
        <source> 地图瓦片地址：</source>
        <translation> Map tile URL:</translation>
    </message>
    <message>
        <source>留空＝离线网格；例如 https://瓦片服务器/{z}/{x}/{y}.png</source>
        <translation>Empty = offline grid; e.g. https://tile-server/{z}/{x}/{y}.png</translation>
    </message>
    <message>
        <source>瓦片地址不可用：%1</source>
        <translation>Tile address not usable: %1</translation>
    </message>
    <message>
        <source>地图瓦片：%1</source>
        <translation>Map tiles: %1</translation>
    </message>
    <message>
        <source>离线：显示米制网格</source>
        <translation>Offline: showing a metre grid</translation>
    </message>
    <message>
        <source>跟随飞行器</source>
        <translation>Follow vehicle</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>航线规划帮助</source>
        <translation>Route planning help</translation>
    </message>
    <message>
        <source>航点</source>
        <translation>Waypoints</translation>
    </message>
    <message>
        <source>纬度</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>经度</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>高度 m</source>
        <translation>Altitude m</translation>
    </message>
    <message>
        <source>速度 m/s</source>
        <translation>Speed m/s</translation>
    </message>
    <message>
        <source>航段</source>
        <translation>Leg</translation>
    </message>
    <message>
        <source>删除航点</source>
        <translation>Delete waypoint</translation>
    </message>
    <message>
        <source>清空航线</source>
        <translation>Clear route</translation>
    </message>
    <message>
        <source>航点 %1 个，总距离 %2，预计飞行 %3 分 %4 秒</source>
        <translation>%1 waypoints, total distance %2, estimated flight %3 min %4 s</translation>
    </message>
    <message>
        <source>数值超出范围：高度 %1 … %2 m，速度 0 … %3 m/s</source>
        <translation>Value out of range: altitude %1 … %2 m, speed 0 … %3 m/s</translation>
    </message>
    <message>
        <source>飞行器：卫星 %1 颗，%2</source>
        <translation>Vehicle: %1 satellites, %2</translation>
    </message>
    <message>
        <source>已定位</source>
        <translation>fix OK</translation>
    </message>
    <message>
        <source>未定位</source>
        <translation>no fix</translation>
    </message>
    <message>
        <source>
纬度 %1，经度 %2</source>
        <translation>
Latitude %1, longitude %2</translation>
    </message>
    <message>
        <source>
返航方位 %1°，距家 %2</source>
        <translation>
Bearing to home %1°, distance to home %2</translation>
    </message>
    <message>
        <source>
飞控返航角 %1°</source>
        <translation>
FC return angle %1°</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>航线规划</source>
        <translation>Routes</translation>
    </message>
    <message>
        <source>航点已修改，是否保存航线？</source>
        <translation>The waypoints have changed. Save the route?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法打开 %1：%2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>文件过大：%1</source>
        <translation>File too large: %1</translation>
    </message>
    <message>
        <source>无法读取航线 %1：%2</source>
        <translation>Cannot read the route %1: %2</translation>
    </message>
    <message>
        <source>航线规划

地图：在空白处单击添加航点；拖动航点可移动；右键单击航点或选中后按 Delete 删除；拖动空白处平移，滚轮缩放。右侧表格中可修改每个航点的高度和速度，下方显示总距离和预计飞行时间。

地图瓦片：在“地图瓦片地址”中填入含 {z}、{x}、{y} 的瓦片地址（您自己的瓦片服务器，或您已接受其使用条款的公共服务器），瓦片会缓存在本机（默认最多 500 MB，最旧的先删除；状态栏显示当前大小）。请使用 https 地址：明文 http 会让沿途的人看到您在查看哪里的地图，也就是飞行器的位置。留空时离线工作，显示以米为单位的网格。

飞行器：地面站收到的每一帧 GPS 数据都会转发到本程序，显示位置、航迹（最近 10000 个点）、卫星数和返航方位。

文件：航线可保存为 JSON 文件并重新打开，也可导出为 KML 供其他软件使用。

注意：本程序只用于规划和查看，不会向飞控发送任何航点或指令。</source>
        <translation>Route planning

Map: click an empty spot to add a waypoint; drag a waypoint to move it; right-click a waypoint, or select it and press Delete, to delete it; drag an empty spot to pan, turn the wheel to zoom. In the table on the right you can change each waypoint&apos;s altitude and speed; below it are the total distance and the estimated flight time.

Map tiles: enter a tile address containing {z}, {x} and {y} in &quot;Map tile URL&quot; (your own tile server, or a public server whose terms of use you have accepted). Tiles are cached on this computer (at most 500 MB by default, the oldest deleted first; the status bar shows the current size). Use an https address: plain http lets anyone on the way see where you are looking on the map, that is, where the vehicle is. Left empty, the program works offline and shows a grid in metres.

Vehicle: every GPS frame the ground station receives is forwarded to this program, which shows the position, the track (the last 10000 points), the satellite count and the bearing to home.

Files: a route can be saved as a JSON file and opened again, or exported as KML for other software.

Note: this program only plans and views; it never sends any waypoint or command to the flight controller.</translation>
    </message>
</context>
</TS>
